// The processor over the machine's own memory map with both bank bits cleared (64 KB of plain
// RAM), set up as CP/M expects a .COM program: loaded at 0100, the BDOS entry at 0005 a RET, and
// the stack top in the word at 0006.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bus/memory.h"
#include "cpu/z80.h"
#include "device/device.h"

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

    std::unique_ptr<MEMORY> memory = std::make_unique<MEMORY>();
    NullDevice no_device;
    std::unique_ptr<Z80> cpu = std::make_unique<Z80>();
};

}  // namespace cpm
