// The application's shared state: one instance for the whole process. Each field is written by
// the subsystem that owns its meaning and read in place by the others; the devices themselves
// are owned by the machine assembly (host/machine.h), which links them here where needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/settings.h"

class SoundStream;

// Something that can tell the emulated time while it is advancing it (the processor during
// `execute`), so that readers see the exact time without it being divided out per instruction.
class EmulatedClock {
public:
    virtual int64_t now_us() const = 0;
    // The same instant in nanoseconds, for devices that count faster than a microsecond.
    virtual int64_t now_ns() const = 0;

protected:
    ~EmulatedClock() = default;
};

struct HostState {
    Settings settings;
    std::string settings_path;

    // The program's own directory with its trailing '/', computed once by the first device.
    std::string program_directory;
    bool program_directory_computed = false;

    uint32_t cpu_clock_hz = 3579545;
    int32_t frame_skip = 1;
    int32_t volume = 5;
    int32_t sample_rate = 48000;
    int32_t buffer_samples = 4800;
    int32_t blit_width = 0;
    int32_t blit_height = 0;

    double cpu_percent = 0;
    double fps = 0;
    int32_t frames_emulated = 0;
    int32_t screen_updates = 0;
    uint64_t last_meter_time = 0;
    uint32_t cycle_accumulator = 0;

    // Emulated time in microseconds as of the last time the processor stored it; while the
    // processor runs, `live_clock` answers the current value (see current_emulated_time_us).
    int64_t emulated_time_us = 0;
    const EmulatedClock* live_clock = nullptr;

    int32_t sound_buffers_played = 0;
    int64_t last_synthesis_time_us = 0;
    uint16_t last_key_down = 0;
    uint16_t last_key_up = 0;
    int32_t last_row_bits[10] = {};
    int32_t pending_volume = 0;

    std::vector<int16_t> sample_ring;  // 6 x buffer_samples samples once allocated
    SoundStream* sound = nullptr;      // the one sound stream, owned by the machine assembly
};

extern HostState host;

inline int64_t current_emulated_time_us() {
    return host.live_clock ? host.live_clock->now_us() : host.emulated_time_us;
}

inline int64_t current_emulated_time_ns() {
    return host.live_clock ? host.live_clock->now_ns() : host.emulated_time_us * 1000;
}
