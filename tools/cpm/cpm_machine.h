// The processor on a bus of 64 KB of plain RAM, set up as CP/M expects a .COM program: loaded at
// 0100, the BDOS entry at 0005 a RET, and the stack top in the word at 0006.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cpu/plain_ram.h"
#include "cpu/z80.h"
#include "device/device.h"
#include "device/machine_clock.h"

namespace cpm {

constexpr uint16_t LOAD_ADDRESS = 0x0100;
constexpr uint16_t BDOS_ENTRY = 0x0005;
constexpr uint16_t WARM_BOOT = 0x0000;
constexpr uint16_t STACK_TOP = 0xF000;

// Reads a program that fits above 0100; on failure says why on stderr and answers false.
bool load_program(const std::string& path, std::vector<uint8_t>& program);

// 64 KB image with the program and the CP/M page zero in place.
std::vector<uint8_t> memory_image(const std::vector<uint8_t>& program);

class Machine {
public:
    explicit Machine(const std::vector<uint8_t>& program);

    // Serves the console calls C=2 (print E) and C=9 (print the $-terminated string at DE).
    void serve_bdos();

    std::unique_ptr<PlainRam> memory = std::make_unique<PlainRam>();
    NullDevice no_device;
    MachineClock clock;
    std::unique_ptr<Z80> cpu = std::make_unique<Z80>(clock);
};

}  // namespace cpm
