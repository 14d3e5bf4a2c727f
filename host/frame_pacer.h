// The frame loop's pacing: it turns real time, read from the platform's millisecond tick
// counter, into frames by a repeating 16/17 ms pattern (133 ms per 8 frames, close to 60 per
// second), catches up at most 125 ms after a stall, chooses which pacing steps draw under the
// frame-rate limit, feeds the sound once per step and keeps the CPU % and FPS meters. What a
// frame is and how messages are handled belong to the caller, so the desktop program and the
// headless runner share it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/platform.h"

class FramePacer {
public:
    static constexpr std::array<uint8_t, 8> frame_pattern{16, 17, 16, 17, 16, 17, 17, 17};
    static constexpr uint64_t backlog_limit_ms = 125;
    static constexpr uint64_t meter_interval_ms = 2000;

    struct Hooks {
        // Runs one frame; draws the changed display lines when draw is true. Answers whether
        // any line was drawn.
        std::function<bool(bool draw)> run_frame;
        // Brings the sound up to the present emulated time.
        std::function<void()> feed_sound;
        // The frame buffer changed in a drawing step: the screen wants repainting.
        std::function<void()> screen_changed;
        // The meters were recomputed: the status line wants repainting.
        std::function<void()> meters_changed;
    };

    struct MessageTurn {
        enum Kind { nothing_waiting, handled, quit } kind = nothing_waiting;
        int exit_code = 0;
    };

    // Pacing starts from the platform's tick count now, at pattern entry 0.
    FramePacer(platform::Platform& clock, Hooks hooks);

    // The loop: each turn handles one waiting message, and only when none waits looks at the
    // clock. Answers the quit message's exit code, or 0 after stop().
    int run(const std::function<MessageTurn()>& handle_one_message);

    // One turn with no message waiting: a pacing step when a frame is due, else a 1 ms sleep.
    void turn();

    // A pacing step of exactly one frame, whatever the clock says (running flat out).
    void unpaced_step();

    // Ends run() after the frame that is running; frames still owed are not run.
    void stop() { stopping = true; }

    uint64_t pacing_base = 0;
    size_t pattern_index = 0;

private:
    void update_meters(uint64_t now);
    void pacing_step(uint64_t elapsed);
    bool step_draws() const;
    bool run_one_frame(bool draw);
    void end_step(bool draw, bool rendered);

    platform::Platform& clock;
    Hooks hooks;
    bool stopping = false;
};
