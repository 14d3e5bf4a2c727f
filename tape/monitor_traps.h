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

constexpr bool is_trap(uint16_t address) {
    if (static_cast<uint16_t>(address - WRITE_HEADER) > VERIFY - WRITE_HEADER) return false;
    for (uint16_t trap : addresses) {
        if (address == trap) return true;
    }
    return false;
}

// Runs the operation behind the routine at address (one of the five) in the monitor's
// conventions; answers whether it succeeded. The verify succeeds only when every byte matches.
bool run(DataRecorder& tape, uint16_t address);

}  // namespace monitor_traps
