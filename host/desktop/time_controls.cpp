#include "host/desktop/time_controls.h"

#include "host/machine.h"
#include "host/sound_output.h"

namespace {
constexpr int frames_per_second = 60;
}  // namespace

TimeControls::TimeControls(Machine& assembled, FramePacer& frame_pacer)
    : machine(assembled), pacer(frame_pacer), rewind(size_t{rewind_seconds} * frames_per_second) {}

bool TimeControls::frame(bool draw) {
    bool drawn = false;
    if (rewind_held) {
        drawn = step_back(rewind_steps_per_frame) && draw;
    } else {
        drawn = machine.run_frame(draw);
        rewind.push(machine);
    }
    follow_tape_motor();
    return drawn;
}

void TimeControls::warp_on_tape_motor(bool enabled) {
    warp_on_motor = enabled;
    follow_tape_motor();
}

// Not while rewinding, which keeps its own pace.
void TimeControls::follow_tape_motor() {
    const bool warp = warp_on_motor && !rewind_held && machine.deck->motor_running();
    if (warp == motor_warp) return;
    motor_warp = warp;
    update_warp();
}

bool TimeControls::step_back(int snapshots) {
    bool moved = false;
    for (int i = 0; i < snapshots && rewind.step_back(machine); ++i) moved = true;
    return moved;
}

void TimeControls::toggle_pause() {
    pacer.set_paused(!pacer.paused());
    update_sound();
}

void TimeControls::step_frame() { pacer.step_one_frame(); }

void TimeControls::toggle_warp() {
    warp_toggled = !warp_toggled;
    update_warp();
}

void TimeControls::hold_warp(bool held) {
    warp_held = held;
    update_warp();
}

void TimeControls::update_warp() {
    pacer.set_warp(warp_chosen() || motor_warp);
    update_sound();
}

void TimeControls::hold_rewind(bool held) {
    rewind_held = held;
    follow_tape_motor();
    update_sound();
}

void TimeControls::rewind_one_second() { step_back(frames_per_second); }

// Heard only while it runs forwards in real time.
void TimeControls::update_sound() {
    if (sound) sound->set_silent(pacer.paused() || pacer.warping() || rewind_held);
}
