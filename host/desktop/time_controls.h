// The machine's time in the user's hands: pause and a single frame while paused, warp (while
// its key is held, or as a toggle, and by itself while the tape motor runs when the settings
// say so, so that a program loading through the cassette signal takes seconds, not minutes)
// and rewind (while its key is held: the last seconds go by backwards, faster than they came,
// and the picture follows). The frame loop asks it for each frame; the main window's commands
// and keys set it.
#pragma once

#include <cstdint>

#include "host/frame_pacer.h"
#include "host/rewind_ring.h"

struct Machine;
class SoundOutput;

class TimeControls {
public:
    // Snapshots for this many seconds back, at one a frame.
    static constexpr uint32_t rewind_seconds = 40;
    // Snapshots stepped back over per frame while rewinding: twice as fast as time went.
    static constexpr int rewind_steps_per_frame = 2;

    TimeControls(Machine& machine, FramePacer& pacer);

    // The frame hook of the pacer: a frame run (and kept in the rewind ring), or, rewinding, a
    // step back.
    bool frame(bool draw);
    // Where the sound goes silent while the machine is not running forwards in real time.
    void play_through(SoundOutput* output) { sound = output; }

    void toggle_pause();
    void step_frame();
    void toggle_warp();
    void hold_warp(bool held);
    void hold_rewind(bool held);
    // The Time menu's Rewind: one second back at once.
    void rewind_one_second();

    // Whether the tape motor's running warps too (pellanvortix.conf's warp_on_tape_motor).
    void warp_on_tape_motor(bool enabled);

    bool paused() const { return pacer.paused(); }
    bool warping() const { return pacer.warping(); }
    // Warp as the user asked for it, by its key or its menu item.
    bool warp_chosen() const { return warp_toggled || warp_held; }
    bool rewinding() const { return rewind_held; }
    const RewindRing& ring() const { return rewind; }

private:
    void update_sound();
    void update_warp();
    // After each frame: warp while the motor runs, when that is asked for.
    void follow_tape_motor();
    bool step_back(int snapshots);

    Machine& machine;
    FramePacer& pacer;
    RewindRing rewind;
    SoundOutput* sound = nullptr;
    bool warp_toggled = false;
    bool warp_held = false;
    bool warp_on_motor = false;
    bool motor_warp = false;
    bool rewind_held = false;
};
