// The processor's bus operations, inline so that every instruction set reaches MEMORY's fast
// paths directly. Word accesses are two byte accesses: a read takes the higher address first,
// a write the lower one.
#pragma once

#include "cpu/z80.h"

namespace z80_bus {

constexpr bool is_tape_trap(uint16_t address) {
    if (static_cast<uint16_t>(address - 0x0436) > 0x0588 - 0x0436) return false;
    return address == 0x0436 || address == 0x0475 || address == 0x04D8 || address == 0x04F8 || address == 0x0588;
}

}  // namespace z80_bus

// R counts after the read, which nothing can tell apart, so that the bank state is read once.
inline uint8_t Z80::fetch_opcode() {
    if ((memory->bank_state & MEMORY::BANK_MONITOR_ROM) && z80_bus::is_tape_trap(pc)) [[unlikely]] {
        ++refresh_count;
        return tape_hook();
    }
    const uint8_t op = static_cast<uint8_t>(memory->read_memory8(pc++));
    ++refresh_count;
    return op;
}

inline uint8_t Z80::fetch_byte() { return static_cast<uint8_t>(memory->read_memory8(pc++)); }

inline uint16_t Z80::read_word(uint16_t address) {
    const uint32_t high = memory->read_memory8(static_cast<uint16_t>(address + 1));
    const uint32_t low = memory->read_memory8(address);
    return static_cast<uint16_t>(high << 8 | low);
}

inline void Z80::write_word(uint16_t address, uint16_t value) {
    memory->write_memory8(address, value & 0xFF);
    memory->write_memory8(static_cast<uint16_t>(address + 1), value >> 8);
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
