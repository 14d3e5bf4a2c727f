// The tape moving under the cassette signal, as the data recorder sees it: the deck that turns
// it keeps the read tape's place in its signal while the motor runs, and the recorder's instant
// routines read on from that place and leave the tape where they stopped.
#pragma once

#include <cstdint>

class TapeTransport {
public:
    // The read tape's place in its signal now, in nanoseconds from the tape's start.
    virtual int64_t signal_place_ns() = 0;
    // The read tape stands here now (a routine read up to here, or the tape went in or back).
    virtual void set_signal_place_ns(int64_t ns) = 0;
    // A tape went in or out: the motor turns only while one is in.
    virtual void tapes_changed() = 0;
    // The save tape is about to be written otherwise than by the signal: the signal recorded so
    // far goes onto it first.
    virtual void break_recording() = 0;

protected:
    ~TapeTransport() = default;
};
