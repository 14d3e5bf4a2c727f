// The instructions a debugged machine ran last, oldest first: each with where it began, its
// bytes, the registers as it found them and its T-states. Its room is taken once, when the
// ring is made; recording allocates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace debugger {

struct TraceEntry {
    uint64_t cycle = 0;      // T-states counted by the debugger when the instruction began
    uint32_t t_states = 0;   // its own, with an interrupt's acceptance right after it
    uint16_t pc = 0;
    uint16_t af = 0, bc = 0, de = 0, hl = 0, ix = 0, iy = 0, sp = 0;
    std::array<uint8_t, 4> bytes{};
    bool after_interrupt = false;  // the processor had just accepted an interrupt
    // The data recorder ran here: an ED F0 / ED F4, or a monitor tape routine that it ran in the
    // routine's place (its first bytes then stand for a return).
    bool tape_operation = false;
};

class TraceRing {
public:
    static constexpr size_t default_capacity = 100'000;

    explicit TraceRing(size_t capacity = default_capacity) : entries(capacity) {}

    void push(const TraceEntry& entry) {
        entries[next] = entry;
        next = next + 1 == entries.size() ? 0 : next + 1;
        if (count < entries.size()) ++count;
    }
    void clear() { count = 0; }

    size_t size() const { return count; }
    size_t capacity() const { return entries.size(); }
    // 0 is the oldest kept.
    const TraceEntry& operator[](size_t index) const {
        const size_t oldest = next + entries.size() - count;
        return entries[(oldest + index) % entries.size()];
    }

private:
    std::vector<TraceEntry> entries;
    size_t next = 0;
    size_t count = 0;
};

}  // namespace debugger
