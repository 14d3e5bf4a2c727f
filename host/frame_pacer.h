// The frame loop's pacing: it turns real time, read from the platform's millisecond tick
// counter, into frames by a repeating 16/17 ms pattern (133 ms per 8 frames, close to 60 per
// second), catches up at most 125 ms after a stall, chooses which pacing steps draw under the
// frame-rate limit, feeds the sound once per step and keeps the CPU % and FPS meters. Between
// frames it sleeps until the next is due or a message arrives. Paused, it runs no frame and
// sleeps; warping, it runs frames as fast as the host allows, drawing at most 60 a second.
// What a frame is and how messages are handled belong to the caller, so the desktop program
// and the headless runner share it.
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
    // Paused, the loop still wakes this often, for the meters.
    static constexpr uint32_t paused_wait_ms = 500;
    // Warping, a frame draws when this long has passed since the last that drew.
    static constexpr uint64_t warp_draw_interval_ms = 16;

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

    // One turn with no message waiting: a pacing step when a frame is due, else a sleep until
    // it is due or a message arrives.
    void turn();

    // A pacing step of exactly one frame, whatever the clock says (running flat out).
    void unpaced_step();

    // Ends run() after the frame that is running; frames still owed are not run.
    void stop() { stopping = true; }

    // Pause stops the frames; on resuming, pacing starts afresh from now, with nothing owed.
    void set_paused(bool on);
    bool paused() const { return is_paused; }
    // One frame, drawn, while paused.
    void step_one_frame();
    // Warp runs frames flat out; on leaving it, pacing starts afresh from now.
    void set_warp(bool on);
    bool warping() const { return warp; }

    uint64_t pacing_base = 0;
    size_t pattern_index = 0;

private:
    void update_meters(uint64_t now);
    void pacing_step(uint64_t elapsed);
    bool step_draws() const;
    bool run_one_frame(bool draw);
    void end_step(bool draw, bool rendered);
    void warp_step(uint64_t now);
    void restart_pacing();

    platform::Platform& clock;
    Hooks hooks;
    bool stopping = false;
    bool is_paused = false;
    bool warp = false;
    uint64_t last_warp_draw = 0;
};
