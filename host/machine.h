// The assembled machine: one object of every device, the sound stream and the sample ring,
// built and released in a fixed order and wired together by reset_machine. The desktop program
// and the headless runner both start it in two steps so that the desktop can create its windows
// between them:
//
//     Machine machine;        // the interrupt line, the settings, memory, processor, 8255,
//                             // keyboard and port dispatcher
//     ... create the main window and the screen window here ...
//     machine.power_on();     // display, sound, sample ring, first reset, first picture
//     ... show the screen window here ...
//     machine.apply_settings();
//
// Destruction releases everything in the shutdown order and writes the settings back, but only
// for a machine that was powered on: a start-up abandoned before that writes no file.
#pragma once

#include <memory>

#include "bus/interrupt.h"
#include "bus/io.h"
#include "bus/memory.h"
#include "chips/i8255.h"
#include "cpu/z80.h"
#include "display/display.h"
#include "keyboard/keyboard.h"
#include "sound/sound_stream.h"

struct Machine {
    static constexpr int32_t sample_rate = 48000;
    static constexpr int32_t buffer_samples = 4800;
    static constexpr int32_t ring_buffers = 6;

    Machine();
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    void power_on();
    // Clock, frame-rate limit, mute and volume from the settings record.
    void apply_settings();
    // Resets every device and wires every link between them; also the Reset command.
    void reset_machine();

    std::unique_ptr<INTERRUPT> interrupt;
    std::unique_ptr<MEMORY> memory;
    std::unique_ptr<Z80> cpu;
    std::unique_ptr<I8255> ppi;
    std::unique_ptr<KEYBOARD> keyboard;
    std::unique_ptr<IO> io;
    std::unique_ptr<DISPLAY> display;
    std::unique_ptr<SoundStream> sound;

private:
    void wire_links();
    bool powered_on = false;
};
