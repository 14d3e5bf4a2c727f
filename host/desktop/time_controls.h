// The machine's time in the user's hands: pause and a single frame while paused, warp (while
// its key is held, or as a toggle) and rewind (while its key is held: the last seconds go by
// backwards, faster than they came, and the picture follows). The frame loop asks it for each
// frame; the main window's commands and keys set it.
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

    bool paused() const { return pacer.paused(); }
    bool warping() const { return pacer.warping(); }
    bool rewinding() const { return rewind_held; }
    const RewindRing& ring() const { return rewind; }

private:
    void update_sound();
    bool step_back(int snapshots);

    Machine& machine;
    FramePacer& pacer;
    RewindRing rewind;
    SoundOutput* sound = nullptr;
    bool warp_toggled = false;
    bool warp_held = false;
    bool rewind_held = false;
};
