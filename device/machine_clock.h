// One machine's time: the processor's clock rate and the emulated time. The processor stores the
// time at the end of each grant; while it runs, it is the live clock and answers the exact
// time, so that a device accessed in the middle of a grant sees it without a division per
// instruction.
#pragma once

#include <cstdint>

// Something that can tell the emulated time while it is advancing it.
class EmulatedClock {
public:
    virtual int64_t now_us() const = 0;
    // The same instant in nanoseconds, for devices that count faster than a microsecond.
    virtual int64_t now_ns() const = 0;

protected:
    ~EmulatedClock() = default;
};

struct MachineClock {
    static constexpr uint32_t standard_hz = 3579545;
    static constexpr uint32_t slow_hz = 2000000;
    // The latest time the clock can tell in nanoseconds with an hour's grants beyond it to
    // spare: some 290,000 years.
    static constexpr int64_t latest_time_us = INT64_MAX / 1000 - int64_t{3'600'000'000};

    uint32_t cpu_clock_hz = standard_hz;
    // As of the last time the processor stored it.
    int64_t emulated_time_us = 0;
    const EmulatedClock* live_clock = nullptr;

    int64_t now_us() const { return live_clock ? live_clock->now_us() : emulated_time_us; }
    int64_t now_ns() const { return live_clock ? live_clock->now_ns() : emulated_time_us * 1000; }
};
