// The main window's procedure: the menu bar's states and commands, the keys handed to the
// machine's keyboard, the status lines, the sound stream's buffer notices and the data
// recorder's tape notices.
#pragma once

#include <cstdint>

#include "platform/platform.h"

#include <bitset>
#include <string>
#include <vector>

#include "host/desktop/command_keys.h"

struct Machine;
class DebugWindow;
class SoundOutput;
class TimeControls;
class StateSlots;
class PlayerCommands;

class MainWindow {
public:
    explicit MainWindow(Machine& machine);

    intptr_t procedure(const platform::Message& message);

    // What plays the machine's sound, once it is open.
    SoundOutput* sound_output = nullptr;
    // Pause, warp and rewind, once the frame loop has them.
    TimeControls* time = nullptr;
    // The State menu's slots, once the states folder is known.
    void use_slots(StateSlots* state_slots);
    // The window, tape, typing and gamepad commands, once they are there.
    PlayerCommands* player = nullptr;
    // The keys of our own commands.
    std::vector<CommandKey> own_keys = command_keys(AppSettings{});
    // The Debug menu's window, once the frame loop has it.
    DebugWindow* debug = nullptr;

private:
    void create();
    void paint();
    void key_down(uintptr_t vk, bool right_shift);
    void key_up(uintptr_t vk);
    void release_held_keys();
    intptr_t command(const platform::Message& message);
    void tape_notice(intptr_t code);
    void choose_key_assign();
    void load_tape(bool inserted);
    void rewind_save_tape();
    void set_clock(bool slow);
    void set_frame_rate(uint32_t chosen);
    void toggle_mute();
    void toggle_stretch();
    static void repaint();
    void mute_sound();
    void resume_sound();
    void on_wave_buffer_done();
    bool own_key_down(uint8_t vk);
    bool own_key_up(uint8_t vk);
    void time_command(uint32_t id);
    void show_time_state();
    void state_command(uint32_t id);
    void state_file_command(bool save);
    void show_slots();
    void after_state_loaded(const std::vector<std::string>& notes);
    void tell(const std::string& message);

    Machine& machine;
    StateSlots* slots = nullptr;
    std::bitset<256> own_keys_held;
};
