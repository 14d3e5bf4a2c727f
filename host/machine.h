// One emulated machine, whole: its clock, one object of every device, the sound synthesis and
// the frame schedule, built and released in a fixed order and wired together by reset_machine.
// It reads its ROM images and key-assign file from the paths it is given and reports to its
// owner through MachineEvents; it calls no window code, so the desktop program, the runner and
// the tests drive the same machine, and two machines can run side by side in one process.
//
//     Machine machine(paths, events);  // the devices, the ROM loaded
//     ... the desktop creates its windows here ...
//     machine.power_on();              // display, sound, first reset, first picture
//     machine.apply_settings(host.settings);
//     while (...) machine.run_frame(draw);
#pragma once

#include <memory>
#include <string>

#include "bus/interrupt.h"
#include "bus/io.h"
#include "bus/memory.h"
#include "chips/i8255.h"
#include "cpu/z80.h"
#include "debugger/debugger.h"
#include "device/machine_clock.h"
#include "device/machine_events.h"
#include "display/display.h"
#include "host/frame_schedule.h"
#include "host/settings.h"
#include "keyboard/keyboard.h"
#include "sound/sound_stream.h"
#include "tape/tape_deck.h"

// The files a machine reads by itself.
struct MachinePaths {
    std::string monitor_rom;  // IPL.ROM
    std::string font_rom;     // FONT.ROM
    std::string key_assign;   // ka.txt

    // The three names in one folder (which ends with its separator).
    static MachinePaths in(const std::string& folder);
};

struct Machine {
    static constexpr int32_t sample_rate = 48000;
    static constexpr int32_t buffer_samples = 4800;
    // The emulated time one output buffer lasts.
    static constexpr int64_t buffer_duration_us = int64_t{buffer_samples} * 1'000'000 / sample_rate;

    Machine(const MachinePaths& paths, MachineEvents& events);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    void power_on();
    // Clock, mute and volume from the settings record (the frame-rate limit is the pacer's).
    void apply_settings(Settings& settings);
    // Resets every device and wires every link between them; also the Reset command.
    void reset_machine();

    // One frame of 262 scan lines; draws the changed display lines when draw is true. Answers
    // whether any line was drawn. While a debugging session is on (or a frame it stopped is
    // still to finish) the frame runs under the debugger, which may stop it part of the way:
    // frame_finished then says no, and the next call goes on from there.
    bool run_frame(bool draw) {
        if (debugger && (debugger->session_on() || schedule->frame_open())) [[unlikely]]
            return schedule->run_frame_debugged(draw, *debugger);
        return schedule->run_frame(draw);
    }
    bool frame_finished() const { return !schedule->frame_open() && !(debugger && debugger->stopped()); }
    // The machine's debugger, made at the first call; its sessions decide when it works.
    debugger::Debugger& debug();
    // Brings the sound up to the present emulated time, once at the end of each pacing step.
    void feed_sound() { schedule->feed_sound(); }

    const MachinePaths paths;
    MachineClock clock;
    MachineEvents& events;
    std::unique_ptr<INTERRUPT> interrupt;
    std::unique_ptr<MEMORY> memory;
    std::unique_ptr<Z80> cpu;
    std::unique_ptr<I8255> ppi;
    std::unique_ptr<TapeDeck> deck;
    std::unique_ptr<KEYBOARD> keyboard;
    std::unique_ptr<IO> io;
    std::unique_ptr<DISPLAY> display;
    std::unique_ptr<SoundStream> sound;
    std::unique_ptr<FrameSchedule> schedule;
    std::unique_ptr<debugger::Debugger> debugger;

private:
    void wire_links();
};
