// The monitor ROM's five tape routines. While the ROM is mapped, the processor runs the data
// recorder operation behind a routine at once when it is about to execute the routine's first
// byte, and the routine returns to its caller with the outcome.
#pragma once

#include <array>
#include <cstdint>

class DataRecorder;

namespace monitor_traps {

constexpr uint16_t WRITE_HEADER = 0x0436;
constexpr uint16_t WRITE_DATA = 0x0475;
constexpr uint16_t READ_HEADER = 0x04D8;
constexpr uint16_t READ_DATA = 0x04F8;
constexpr uint16_t VERIFY = 0x0588;

constexpr std::array<uint16_t, 5> addresses = {WRITE_HEADER, WRITE_DATA, READ_HEADER, READ_DATA, VERIFY};

namespace detail {
constexpr uint16_t first = WRITE_HEADER;
constexpr uint16_t last = VERIFY;
// One bit per address from the first routine to the last: the monitor's idle loops run in the
// blocks around them, where every fetch asks.
constexpr std::array<uint8_t, (last - first) / 8 + 1> bits = [] {
    std::array<uint8_t, (last - first) / 8 + 1> table{};
    for (uint16_t trap : addresses) {
        const unsigned offset = trap - first;
        table[offset / 8] = static_cast<uint8_t>(table[offset / 8] | 1u << (offset % 8));
    }
    return table;
}();
}  // namespace detail

constexpr bool is_trap(uint16_t address) {
    const unsigned offset = static_cast<uint16_t>(address - detail::first);
    return offset <= detail::last - detail::first && (detail::bits[offset / 8] >> (offset % 8) & 1);
}

// Runs the operation behind the routine at address (one of the five) in the monitor's
// conventions; answers whether it succeeded. The verify succeeds only when every byte matches.
bool run(DataRecorder& tape, uint16_t address);

}  // namespace monitor_traps
