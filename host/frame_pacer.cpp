#include "host/frame_pacer.h"

#include <utility>

#include "host/host_state.h"

FramePacer::FramePacer(platform::Platform& ticks, Hooks frame_hooks)
    : pacing_base(ticks.tick_count_ms()), clock(ticks), hooks(std::move(frame_hooks)) {}

int FramePacer::run(const std::function<MessageTurn()>& handle_one_message) {
    while (!stopping) {
        MessageTurn message = handle_one_message();
        if (message.kind == MessageTurn::quit) return message.exit_code;
        if (message.kind == MessageTurn::nothing_waiting) turn();
    }
    return 0;
}

void FramePacer::turn() {
    uint64_t now = clock.tick_count_ms();
    update_meters(now);
    if (is_paused) {
        clock.wait_message(paused_wait_ms);
        return;
    }
    if (warp) {
        warp_step(now);
        return;
    }
    uint64_t elapsed = now - pacing_base;
    if (elapsed < frame_pattern[pattern_index]) {
        clock.wait_message(static_cast<uint32_t>(frame_pattern[pattern_index] - elapsed));
        return;
    }
    pacing_step(elapsed);
}

void FramePacer::restart_pacing() { pacing_base = clock.tick_count_ms(); }

void FramePacer::set_paused(bool on) {
    if (is_paused && !on) restart_pacing();
    is_paused = on;
}

void FramePacer::step_one_frame() {
    if (!is_paused) return;
    end_step(true, run_one_frame(true));
}

void FramePacer::set_warp(bool on) {
    if (warp && !on) restart_pacing();
    warp = on;
}

// As fast as frames run; the picture at most every warp_draw_interval_ms, and the sound fed
// each step, so that it never falls behind.
void FramePacer::warp_step(uint64_t now) {
    const bool draw = now - last_warp_draw >= warp_draw_interval_ms;
    if (draw) last_warp_draw = now;
    end_step(draw, run_one_frame(draw));
}

void FramePacer::update_meters(uint64_t now) {
    if (now - host.last_meter_time <= meter_interval_ms) return;
    double span = static_cast<double>(now - host.last_meter_time);
    host.cpu_percent = host.frames_emulated * 100000.0 / span / 60;
    host.fps = host.screen_updates * 1000.0 / span;
    host.frames_emulated = 0;
    host.screen_updates = 0;
    host.last_meter_time = now;
    if (hooks.meters_changed) hooks.meters_changed();
}

void FramePacer::pacing_step(uint64_t elapsed) {
    bool draw = step_draws();
    bool rendered = false;
    // After a stall only the remainder below the limit is caught up.
    if (elapsed >= backlog_limit_ms) {
        pacing_base += elapsed / backlog_limit_ms * backlog_limit_ms;
        elapsed %= backlog_limit_ms;
    }
    // The frames owed run back to back, without reading the clock or handling messages.
    while (!stopping && elapsed >= frame_pattern[pattern_index]) {
        pacing_base += frame_pattern[pattern_index];
        elapsed -= frame_pattern[pattern_index];
        pattern_index = (pattern_index + 1) % frame_pattern.size();
        rendered |= run_one_frame(draw);
    }
    end_step(draw, rendered);
}

void FramePacer::unpaced_step() {
    bool draw = step_draws();
    end_step(draw, run_one_frame(draw));
}

// The phase is taken once per pacing step, so under a frame-rate limit a step draws all of its
// frames or none.
bool FramePacer::step_draws() const { return host.frames_emulated % host.frame_skip == host.frame_skip - 1; }

bool FramePacer::run_one_frame(bool draw) {
    bool rendered = hooks.run_frame(draw);
    ++host.frames_emulated;
    return rendered;
}

void FramePacer::end_step(bool draw, bool rendered) {
    if (rendered && draw) {
        if (hooks.screen_changed) hooks.screen_changed();
        ++host.screen_updates;
    }
    hooks.feed_sound();
}
