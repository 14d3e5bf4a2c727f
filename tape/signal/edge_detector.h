// Where a recorded tape signal changes level. The samples are filtered first: a high-pass
// takes out a DC offset and hum, a low-pass most of the noise. A change is a swing past a
// threshold that follows the signal's own loudness (so any level reads), timed at the zero
// crossing before it, between samples, so rounded edges keep their place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tape/signal/signal_edge.h"

namespace tape_signal {

class EdgeDetector {
public:
    explicit EdgeDetector(uint32_t sample_rate);

    // Takes samples (one channel) until one completes an edge; answers how many it took, and
    // sets edge when it found one (its time counted from the first sample ever taken).
    size_t find_edge(const float* samples, size_t count, SignalEdge& edge, bool& found);

private:
    struct Biquad {
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double run(double x) {
            const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    };
    enum class Pass { low, high };
    static Biquad butterworth(Pass pass, double cutoff, double sample_rate);

    Biquad high;
    Biquad low;
    double ns_per_sample;
    double envelope_decay;
    double envelope = 0;
    double previous = 0;       // the last filtered sample
    double last_crossing = 0;  // in samples
    bool is_high = false;
    uint64_t index = 0;        // of the next sample
};

}  // namespace tape_signal
