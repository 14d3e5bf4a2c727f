// 64 KB of plain RAM as a processor bus: every access goes straight to its byte, and there is no
// data recorder (its instructions fail as on a machine without one). What a program runner
// that is not the machine gives the processor.
#pragma once

#include <array>

#include "cpu/cpu_bus.h"

class PlainRam final : public CpuBus {
public:
    PlainRam() {
        for (uint32_t page = 0; page < pages; ++page) {
            cpu_read[page] = cpu_write[page] = ram.data() + page * page_size;
        }
        for (uint32_t block = 0; block < fetch_blocks; ++block) cpu_fetch[block] = ram.data() + block * fetch_block_size;
    }
    PlainRam(const PlainRam&) = delete;
    PlainRam& operator=(const PlainRam&) = delete;

    uint8_t read_slow(uint16_t address) override { return ram[address]; }
    void write_slow(uint16_t address, uint8_t value) override { ram[address] = value; }
    bool tape_trap(uint16_t, bool&) override { return false; }
    bool tape_operation(TapeOperation, int32_t, uint32_t, uint32_t) override { return false; }

    std::array<uint8_t, 65536> ram{};
};
