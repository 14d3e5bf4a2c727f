// A tape signal as its changes of level in time, counted from the signal's start: what the
// decoder reads pulses from, and what a player of the cassette signal can hand the machine's
// read bit by emulated time.
#pragma once

#include <cstdint>
#include <optional>

namespace tape_signal {

struct SignalEdge {
    int64_t at_ns;
    bool high;  // the level from this edge on
    bool operator==(const SignalEdge&) const = default;
};

class EdgeSource {
public:
    virtual ~EdgeSource() = default;
    // The next edge: in time order, the levels alternating; nothing once the signal has ended.
    virtual std::optional<SignalEdge> next_edge() = 0;
};

}  // namespace tape_signal
