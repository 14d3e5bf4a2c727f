// One frame of the machine: 262 scan lines. Each line raises the line-start conditions of the
// memory map, ticks the 8253, draws the display line if it changed and the frame draws, lets
// the processor run one line's worth of cycles, and derives the tempo and cursor-blink events
// from the running cycle total.
#pragma once

#include <cstdint>

#include "device/machine_clock.h"

class DEVICE;
class DISPLAY;
class MEMORY;

namespace debugger {
class Debugger;
}

class FrameSchedule {
public:
    static constexpr int32_t lines_per_frame = 262;
    static constexpr int32_t displayed_lines = 200;
    static constexpr uint32_t blink_divisor = 1'200'000;

    FrameSchedule(MEMORY& memory, DEVICE& processor, DISPLAY& display, const MachineClock& clock);

    // Runs one frame; draws the changed display lines when draw is true. Answers whether any
    // line was drawn.
    bool run_frame(bool draw);
    // The same frame with the processor under a debugger, which may stop it before the frame
    // or inside any line: the frame then waits at that point, and the next call (once the
    // debugger lets the machine run on) goes on from there, drawing as the frame began. Nothing
    // runs while the debugger stands. Answers whether this call drew any line.
    bool run_frame_debugged(bool draw, debugger::Debugger& debugger);
    // A debugged frame has begun and not yet ended.
    bool frame_open() const { return debugged.open; }
    // The scan line it waits in.
    int32_t current_line() const { return debugged.line; }
    // Brings the sound up to the present emulated time, once at the end of each pacing step.
    void feed_sound() const;

    // 228 at 3,579,545 Hz, 128 at 2,000,000 Hz.
    static uint32_t cycles_per_line(uint32_t clock_hz) { return clock_hz / 60 / lines_per_frame + 1; }
    // The tempo event comes 64 times per second of the clock.
    static uint32_t tempo_divisor(uint32_t clock_hz) { return clock_hz >> 6; }

    // The cycles run, from which the tempo and cursor-blink events are derived; it wraps at 2^32.
    uint32_t cycle_accumulator = 0;

private:
    struct DebuggedFrame {
        bool open = false;
        int32_t line = 0;
        bool inside_line = false;  // stopped within the line's grant
        bool draw = false;
        uint32_t cycles = 0;
        uint32_t tempo = 0;
    };

    bool begin_line(int32_t line, bool draw);
    void end_line(uint32_t cycles, uint32_t tempo);

    DebuggedFrame debugged;
    MEMORY& memory;
    DEVICE& processor;
    DISPLAY& display;
    const MachineClock& clock;
};
