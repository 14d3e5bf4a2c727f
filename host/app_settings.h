// The program's own settings file "pellanvortix.conf", in the folder of "ss.txt" (which keeps
// the machine's seven bytes and is not touched): the keys of the program's own commands and of
// a gamepad's buttons, the window's scale, warp and the recent tapes.
//
// A text file a user may edit: one setting a line, `name = value`, with blanks around either
// allowed and not part of it; lines whose first character other than a blank is '#' are
// comments, blank lines are passed over. Keys are named as host/key_names.h names them. What
// the file does not set has its default; the program writes only what differs from the
// defaults, and the recent tapes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* APP_SETTINGS_FILE_NAME = "pellanvortix.conf";

enum class AppCommand : uint8_t {
    pause,
    step_frame,
    warp,
    rewind,
    save_state,
    load_state,
    slot_1,
    slot_2,
    slot_3,
    slot_4,
    menu_bar,
    fullscreen,
    screenshot,
};

struct AppCommandKey {
    AppCommand command;
    std::string_view name;  // in the file as key.<name>
    uint8_t default_key;    // a virtual-key code
    bool held;              // the command lasts while the key is held; else it acts once a press
};

// The program's commands and their keys unless the settings file says otherwise, in the order
// of AppCommand.
inline constexpr std::array<AppCommandKey, 13> APP_COMMAND_KEYS = {{
    {AppCommand::pause, "pause", 0x13, false},              // Pause
    {AppCommand::step_frame, "step_frame", 0x91, false},    // ScrollLock
    {AppCommand::warp, "warp", 0x6B, true},                 // KeypadPlus
    {AppCommand::rewind, "rewind", 0x6D, true},             // KeypadMinus
    {AppCommand::save_state, "save_state", 0x6A, false},    // KeypadMultiply
    {AppCommand::load_state, "load_state", 0x6F, false},    // KeypadDivide
    {AppCommand::slot_1, "slot_1", 0x61, false},            // Keypad1
    {AppCommand::slot_2, "slot_2", 0x62, false},            // Keypad2
    {AppCommand::slot_3, "slot_3", 0x63, false},            // Keypad3
    {AppCommand::slot_4, "slot_4", 0x64, false},            // Keypad4
    {AppCommand::menu_bar, "menu_bar", 0x79, false},        // F10
    {AppCommand::fullscreen, "fullscreen", 0x7A, false},    // F11
    {AppCommand::screenshot, "screenshot", 0x7B, false},    // F12
}};

enum class GamepadButton : uint8_t { up, down, left, right, a, b, x, y, start, back };

struct GamepadButtonKey {
    GamepadButton button;
    std::string_view name;  // in the file as gamepad.<name>
    uint8_t default_key;    // the virtual-key code the button presses; 0: none
};

// A gamepad's buttons and the keys they press unless the settings file says otherwise, in the
// order of GamepadButton.
inline constexpr std::array<GamepadButtonKey, 10> GAMEPAD_BUTTON_KEYS = {{
    {GamepadButton::up, "up", 0x26},        // Up
    {GamepadButton::down, "down", 0x28},    // Down
    {GamepadButton::left, "left", 0x25},    // Left
    {GamepadButton::right, "right", 0x27},  // Right
    {GamepadButton::a, "a", 0x20},          // Space
    {GamepadButton::b, "b", 0x0D},          // Return
    {GamepadButton::x, "x", 0},
    {GamepadButton::y, "y", 0},
    {GamepadButton::start, "start", 0},
    {GamepadButton::back, "back", 0},
}};

constexpr size_t MOST_RECENT_TAPES = 10;
constexpr int LARGEST_SCALE = 4;

template <class Table>
constexpr std::array<uint8_t, std::tuple_size_v<Table>> default_keys_of(const Table& table) {
    std::array<uint8_t, std::tuple_size_v<Table>> keys{};
    for (size_t i = 0; i < table.size(); ++i) keys[i] = table[i].default_key;
    return keys;
}

struct AppSettings {
    std::array<uint8_t, APP_COMMAND_KEYS.size()> command_keys = default_keys_of(APP_COMMAND_KEYS);
    std::array<uint8_t, GAMEPAD_BUTTON_KEYS.size()> gamepad_keys = default_keys_of(GAMEPAD_BUTTON_KEYS);
    int scale = 0;  // 0: the window as the program has always opened it; 1-4: the screen that many times
    bool fullscreen = false;
    bool warp_on_tape_motor = true;
    std::vector<std::string> recent_tapes;  // newest first, at most MOST_RECENT_TAPES, each once
    std::string states_folder;              // empty: the default one

    uint8_t& key(AppCommand command) { return command_keys[static_cast<size_t>(command)]; }
    uint8_t key(AppCommand command) const { return command_keys[static_cast<size_t>(command)]; }
    uint8_t& key(GamepadButton button) { return gamepad_keys[static_cast<size_t>(button)]; }
    uint8_t key(GamepadButton button) const { return gamepad_keys[static_cast<size_t>(button)]; }

    bool operator==(const AppSettings&) const = default;
};

// Puts path first among the recent tapes, taking out an earlier place of it and the oldest
// beyond MOST_RECENT_TAPES.
void remember_tape(AppSettings& settings, const std::string& path);

struct AppSettingsRead {
    AppSettings settings;
    // One line for each line skipped, "pellanvortix.conf line N: why", at most ten and then
    // how many more; or the one line saying why the file was not read.
    std::vector<std::string> warnings;
};

// The settings a file's text gives; a line that cannot be read is skipped, the rest are read.
AppSettingsRead parse_app_settings(std::string_view text);
// The settings in the file at path: the defaults, silently, when there is no such file; the
// defaults and a warning when it is not a regular file or is larger than 1 MiB.
AppSettingsRead read_app_settings(const std::string& path);

// The file's text: a comment, then what differs from the defaults, then the recent tapes. A
// path that does not fit on a line of the file (it holds a line break or begins or ends with a
// blank) is left out.
std::string app_settings_text(const AppSettings& settings);
// Writes that text over the file at path at once (write_file_atomically); false, with error
// naming the file and saying why, when it could not.
bool write_app_settings(const std::string& path, const AppSettings& settings, std::string& error);
