#include "tape/signal/pulse_reader.h"

#include <algorithm>

#include "tape/signal/tape_format.h"

namespace tape_signal {

namespace {

constexpr double NOMINAL_SHORT_NS = SHORT_PULSE.period_ns();
constexpr double LONG_TO_SHORT = static_cast<double>(LONG_PULSE.period_ns()) / SHORT_PULSE.period_ns();
// Against the running short period: a short pulse's half lasts about 0.5, a long one's 0.95;
// a long pulse 1.9 (730 us of 504 divide them, as on the machine).
constexpr double LONG_HALF_FROM = 0.725;
constexpr double LONG_FROM = 1.45;
constexpr double SHORTEST = 0.5;
constexpr double LONGEST = 2.6;
// How far from nominal the running short period may go: well past the few per cent of a real
// recording, short of where the two pulses could be mistaken for each other.
constexpr double SPEED_RANGE = 0.15;
constexpr double PERIOD_SMOOTHING = 1.0 / 32;
constexpr int MOST_VOTES = 16;
// A run of short halves this long is a gap: the block after it may come from another recording
// or after noise that voted at random, so its own mark decides afresh.
constexpr uint32_t GAP_HALVES = 2'000;

}  // namespace

PulseReader::PulseReader() : short_period_ns(NOMINAL_SHORT_NS) {}

std::optional<ReadPulse> PulseReader::take(const SignalEdge& edge) {
    if (previous) {
        const bool half_long = static_cast<double>(edge.at_ns - previous->at_ns) > LONG_HALF_FROM * short_period_ns;
        if (previous_half_long && *previous_half_long != half_long) {
            polarity_votes = std::clamp(polarity_votes + (previous->high ? 1 : -1), -MOST_VOTES, MOST_VOTES);
        }
        previous_half_long = half_long;
        short_halves = half_long ? 0 : short_halves + 1;
        if (short_halves == GAP_HALVES) polarity_votes = 0;
    }
    previous = edge;
    std::optional<int64_t>& last_same = last_edge_at[edge.high];
    const std::optional<int64_t> start = last_same;
    last_same = edge.at_ns;
    const bool starts_pulses = edge.high == (polarity_votes >= 0);
    if (!starts_pulses || !start) return std::nullopt;

    const double period = static_cast<double>(edge.at_ns - *start);
    ReadKind kind = ReadKind::broken;
    if (period >= SHORTEST * short_period_ns && period < LONG_FROM * short_period_ns) {
        kind = ReadKind::short_pulse;
        short_period_ns += (period - short_period_ns) * PERIOD_SMOOTHING;
    } else if (period >= LONG_FROM * short_period_ns && period <= LONGEST * short_period_ns) {
        kind = ReadKind::long_pulse;
        short_period_ns += (period / LONG_TO_SHORT - short_period_ns) * PERIOD_SMOOTHING;
    }
    short_period_ns =
        std::clamp(short_period_ns, NOMINAL_SHORT_NS * (1 - SPEED_RANGE), NOMINAL_SHORT_NS * (1 + SPEED_RANGE));
    return ReadPulse{kind, static_cast<double>(*start) / 1e9, static_cast<double>(edge.at_ns) / 1e9};
}

}  // namespace tape_signal
