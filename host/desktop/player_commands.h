// The commands of our own that a player reaches for, beside the machine's: the window's scale
// and fullscreen, a screenshot, the recent tapes, pasting text as typing, the gamepad and its
// keys, the keyboard picture; and typing the load command once the monitor waits, for a tape
// given on the command line. The settings they change are written back at exit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/app_settings.h"
#include "host/key_typist.h"

struct Machine;

class PlayerCommands {
public:
    PlayerCommands(Machine& machine, AppSettings& settings);

    // The menus as the settings give them, and the window at its scale or fullscreen.
    void show_settings();
    // Answers whether the command was one of these.
    bool command(uint32_t id);
    // WM_SIZE: the picture placed anew.
    void resized();
    // WM_GAMEPAD: the button's key pressed or let go, as the key itself would be.
    void pad_button(uintptr_t button, bool down);
    // A read tape went in: first among the recent tapes.
    void tape_inserted(const std::string& path);
    // Before each frame: the typing goes on.
    void before_frame();
    // Types the load command once the processor first reaches the monitor's command loop.
    void type_load_command_at_prompt();

private:
    void set_scale(int32_t scale);
    void toggle_fullscreen();
    void take_screenshot();
    void show_recent_tapes();
    void paste();
    void with_sound_muted(const std::function<void()>& dialog);
    void tell(const std::string& message);

    Machine& machine;
    AppSettings& settings;
    KeyTypist typist;
    bool pasting = false;
    bool load_command_waits = false;
};
