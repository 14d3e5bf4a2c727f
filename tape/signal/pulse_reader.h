// The pulses of a signal read back: the time from one pulse's start edge to the next one's,
// told short or long against the pulses' own running length, so that a recording played a few
// per cent fast or slow reads the same. Which edges start the pulses (the rising ones, unless
// the recording is inverted) follows from where the level's halves change between short and
// long: a pulse's two halves are alike, so a change falls on a pulse's start. Each gap starts
// the count afresh.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "tape/signal/signal_edge.h"

namespace tape_signal {

enum class ReadKind : uint8_t { short_pulse, long_pulse, broken };  // broken: neither (noise, a dropout, silence)

struct ReadPulse {
    ReadKind kind;
    double start_s;
    double end_s;
};

class PulseReader {
public:
    PulseReader();

    // The pulse that ends at this edge, if one does.
    std::optional<ReadPulse> take(const SignalEdge& edge);

private:
    std::optional<SignalEdge> previous;
    std::optional<bool> previous_half_long;
    int polarity_votes = 0;  // up for pulses starting on rising edges, down for falling ones
    uint32_t short_halves = 0;  // in a row
    std::array<std::optional<int64_t>, 2> last_edge_at;  // of the falling and of the rising edges
    double short_period_ns;
};

}  // namespace tape_signal
