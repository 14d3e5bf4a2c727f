// The machine's cassette signal: its two pulses, and how a block of bytes is laid out in them.
// Every length is the nominal one; a recording played back may run a few per cent off it.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

namespace tape_signal {

// A 0 bit and a 1 bit; each pulse is a high level followed by a low level.
enum class PulseKind : uint8_t { short_pulse, long_pulse };

struct PulseShape {
    int64_t high_ns;
    int64_t low_ns;
    constexpr int64_t period_ns() const { return high_ns + low_ns; }
};
constexpr PulseShape SHORT_PULSE{240'000, 264'000};
constexpr PulseShape LONG_PULSE{464'000, 494'000};

constexpr PulseShape shape_of(PulseKind kind) {
    return kind == PulseKind::long_pulse ? LONG_PULSE : SHORT_PULSE;
}

// What comes before a block's bytes: a gap of short pulses, then the tape mark (longs, then
// shorts, then one long). The bytes and their checksum follow twice: the copy after a pause.
struct BlockLayout {
    uint32_t gap_shorts;
    uint32_t mark_longs;
    uint32_t mark_shorts;
};
constexpr BlockLayout HEADER_LAYOUT{22'000, 40, 40};
constexpr BlockLayout DATA_LAYOUT{11'000, 20, 20};
constexpr uint32_t PAUSE_SHORTS = 256;
constexpr uint32_t PULSES_PER_BYTE = 9;  // a long start pulse, then the bits, most significant first
constexpr uint32_t CHECKSUM_BYTES = 2;   // high byte first
constexpr size_t LARGEST_BLOCK_SIZE = 0xFFFF;

// The number of 1 bits in the bytes (start pulses not counted), modulo 65,536.
inline uint16_t block_checksum(std::span<const uint8_t> bytes) {
    uint32_t ones = 0;
    for (uint8_t byte : bytes) ones += static_cast<uint32_t>(std::popcount(byte));
    return static_cast<uint16_t>(ones);
}

}  // namespace tape_signal
