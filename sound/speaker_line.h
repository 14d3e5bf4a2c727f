// What drives the speaker, as the sound stream asks for it: the machine's timer output, seen
// through the sound gate.
#pragma once

class SpeakerLine {
public:
    // A stretch of time over which the drive stays the same.
    struct Steady {
        double level;     // +1 while the line is high, -1 while it is low, 0 while switched off
        double until_ns;  // the drive stays at `level` until then (infinity: for good)
    };

    // The drive integrated over the emulated time [from_ns, to_ns), in nanoseconds.
    virtual double drive(double from_ns, double to_ns) const = 0;
    // The drive at the emulated time `ns`, and how long it keeps that level.
    virtual Steady steady_from(double ns) const = 0;

protected:
    ~SpeakerLine() = default;
};
