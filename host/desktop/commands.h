// The command ids of the main window's menu and accelerators, and the data recorder's notice.
#pragma once

#include <cstdint>

namespace command {

constexpr uint32_t EXIT = 40002;
constexpr uint32_t ABOUT = 40003;
constexpr uint32_t LOAD_MZT = 40005;
constexpr uint32_t SAVE_MZT = 40006;
constexpr uint32_t LOAD_EJECT = 40007;
constexpr uint32_t SAVE_EJECT = 40008;
constexpr uint32_t RESET = 40009;
constexpr uint32_t MAX_60_FPS = 40010;
constexpr uint32_t MAX_30_FPS = 40011;
constexpr uint32_t MAX_15_FPS = 40012;
constexpr uint32_t STRETCH = 40013;
constexpr uint32_t CLOCK_2_MHZ = 40015;
constexpr uint32_t CLOCK_3_57_MHZ = 40016;
constexpr uint32_t LOAD_REWIND = 40017;
constexpr uint32_t SAVE_REWIND = 40018;
constexpr uint32_t SAVE_FORWARD = 40019;
constexpr uint32_t MUTE_SOUND = 40020;
constexpr uint32_t VOLUME = 40022;
constexpr uint32_t LOAD_KEY_ASSIGN = 40023;
// Our own, in the Time menu: the machine's time in the user's hands.
constexpr uint32_t PAUSE = 41001;
constexpr uint32_t STEP_FRAME = 41002;
constexpr uint32_t WARP = 41003;
constexpr uint32_t REWIND = 41004;
// In the State menu: the current slot saved and loaded, the slots chosen, state files.
constexpr uint32_t SAVE_STATE = 41011;
constexpr uint32_t LOAD_STATE = 41012;
constexpr uint32_t SLOT_1 = 41021;  // to SLOT_1 + 3
constexpr uint32_t SAVE_STATE_FILE = 41031;
constexpr uint32_t LOAD_STATE_FILE = 41032;
// Of the keyboard alone: the menu bar opened.
constexpr uint32_t MENU_BAR = 41041;
// In the Window menu: the window's size, fullscreen, a screenshot.
constexpr uint32_t SCALE_1 = 41051;  // to SCALE_1 + 3
constexpr uint32_t FULLSCREEN = 41055;
constexpr uint32_t SCREENSHOT = 41056;
// In the Load menu's Recent tapes: the tapes, newest first, and the list emptied.
constexpr uint32_t RECENT_TAPE_1 = 41061;  // to RECENT_TAPE_1 + 9
constexpr uint32_t CLEAR_RECENT_TAPES = 41071;
// In the Input menu: the clipboard typed, the gamepad's keys.
constexpr uint32_t PASTE_TEXT = 41081;
constexpr uint32_t GAMEPAD_KEYS = 41082;
// In the Help menu: the picture of the machine's keys.
constexpr uint32_t KEYBOARD_PICTURE = 41091;

// Posted by the data recorder, with TAPE_AT_TOP, TAPE_IN_MIDDLE or TAPE_WRITTEN in lparam.
constexpr uint32_t TAPE_NOTIFY = 0xFFFF;

}  // namespace command
