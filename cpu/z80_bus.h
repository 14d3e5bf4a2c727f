// The processor's bus operations, inline so that every instruction set reaches MEMORY's fast
// paths directly. Word accesses are two byte accesses, a read taking the higher address first
// and a write the lower one, except within one plain page, where the order cannot matter.
#pragma once

#include <bit>
#include <cstring>

#include "cpu/z80.h"

inline uint8_t Z80::fetch_opcode() {
    const uint32_t address = pc;
    const uint8_t* const block = memory->cpu_fetch[address / CpuBus::fetch_block_size];
    if (block == nullptr) [[unlikely]] return fetch_opcode_mapped();
    const uint8_t op = block[address % CpuBus::fetch_block_size];
    pc = static_cast<uint16_t>(address + 1);
    ++refresh_count;
    return op;
}

inline uint8_t Z80::fetch_byte() { return memory->read8(pc++); }

// On a little-endian host both bytes in one plain page are one access.
inline uint16_t Z80::read_word(uint16_t address) {
    const uint32_t at = address;
    if constexpr (std::endian::native == std::endian::little) {
        const uint8_t* const page = memory->cpu_read[at >> 11];
        if (page != nullptr && (at & 0x7FF) != 0x7FF) [[likely]] {
            uint16_t value;
            std::memcpy(&value, page + (at & 0x7FF), sizeof value);
            return value;
        }
    }
    return read_word_bytes(address);
}

inline void Z80::write_word(uint16_t address, uint16_t value) {
    const uint32_t at = address;
    if constexpr (std::endian::native == std::endian::little) {
        uint8_t* const page = memory->cpu_write[at >> 11];
        if (page != nullptr && (at & 0x7FF) != 0x7FF) [[likely]] {
            std::memcpy(page + (at & 0x7FF), &value, sizeof value);
            return;
        }
    }
    write_word_bytes(address, value);
}

inline uint16_t Z80::fetch_word() {
    const uint16_t value = read_word(pc);
    pc = static_cast<uint16_t>(pc + 2);
    return value;
}

inline void Z80::push_word(uint16_t value) {
    sp = static_cast<uint16_t>(sp - 2);
    write_word(sp, value);
}

inline uint16_t Z80::pop_word() {
    const uint16_t value = read_word(sp);
    sp = static_cast<uint16_t>(sp + 2);
    return value;
}
