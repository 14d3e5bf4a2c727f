#include "tape/signal/edge_detector.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tape_signal {

namespace {

// Below the pulses' fundamentals (about 1 and 2 kHz), well above 50 or 60 Hz hum.
constexpr double HIGH_PASS_HZ = 250;
// Above the edges' main harmonics, below what the slowest recordings' samples reach.
constexpr double LOW_PASS_HZ = 7'000;
constexpr double LOW_PASS_SHARE_OF_RATE = 0.3;
// The envelope follows the signal's peaks and falls back over about 10 ms, so a quieter block
// after a loud one reads after a few pulses.
constexpr double ENVELOPE_SECONDS = 0.010;
// A swing counts past this share of the envelope, with a floor so that the faint hiss of
// silence makes no edges.
constexpr double THRESHOLD_SHARE = 0.3;
constexpr double THRESHOLD_FLOOR = 0.005;
constexpr double BUTTERWORTH_Q = std::numbers::sqrt2 / 2;

}  // namespace

EdgeDetector::Biquad EdgeDetector::butterworth(Pass pass, double cutoff, double sample_rate) {
    const double w = 2 * std::numbers::pi * cutoff / sample_rate;
    const double alpha = std::sin(w) / (2 * BUTTERWORTH_Q);
    const double a0 = 1 + alpha;
    const double c = std::cos(w);
    const double outer = (pass == Pass::high ? 1 + c : 1 - c) / 2;
    const double middle = pass == Pass::high ? -(1 + c) : 1 - c;
    return {outer / a0, middle / a0, outer / a0, -2 * c / a0, (1 - alpha) / a0};
}

EdgeDetector::EdgeDetector(uint32_t sample_rate)
    : high(butterworth(Pass::high, HIGH_PASS_HZ, sample_rate)),
      low(butterworth(Pass::low, std::min(LOW_PASS_HZ, LOW_PASS_SHARE_OF_RATE * sample_rate), sample_rate)),
      ns_per_sample(1e9 / sample_rate),
      envelope_decay(std::exp(-1.0 / (ENVELOPE_SECONDS * sample_rate))) {}

size_t EdgeDetector::find_edge(const float* samples, size_t count, SignalEdge& edge, bool& found) {
    found = false;
    for (size_t i = 0; i < count; ++i, ++index) {
        const double value = low.run(high.run(samples[i]));
        if ((previous < 0) != (value < 0)) {
            last_crossing = std::max(0.0, static_cast<double>(index) - 1 + previous / (previous - value));
        }
        previous = value;
        envelope = std::max(std::abs(value), envelope * envelope_decay);
        const double threshold = std::max(THRESHOLD_SHARE * envelope, THRESHOLD_FLOOR);
        if (is_high ? value < -threshold : value > threshold) {
            is_high = !is_high;
            edge = {std::llround(last_crossing * ns_per_sample), is_high};
            found = true;
            ++index;
            return i + 1;
        }
    }
    return count;
}

}  // namespace tape_signal
