// DD and FD instructions (IX or IY in place of HL, (IX+d) in place of (HL)) and the indexed bit
// instructions DDCB and FDCB. A byte with no index meaning runs as its own unprefixed
// instruction, as on the chip.
#include "cpu/z80.h"
#include "cpu/z80_alu.h"
#include "cpu/z80_bus.h"
#include "cpu/z80_tables.h"

namespace {

// Operand code to register with H and L standing for the index register's halves.
constexpr uint8_t index_operand(uint8_t code, uint8_t index_low) {
    // The high half sits directly after the low half in regs, so index_low alone identifies the
    // whole index register.
    if (code == 4) return static_cast<uint8_t>(index_low + 1);
    if (code == 5) return index_low;
    // Entries 4 and 5 are never reached because of the returns above, and 6 means memory, which
    // the callers handle in cases of their own.
    constexpr uint8_t by_code[8] = {Z80::REG_B, Z80::REG_C, Z80::REG_D, Z80::REG_E, 0, 0, 0, Z80::REG_A};
    return by_code[code & 7];
}

}  // namespace

void Z80::execute_index(uint8_t index_low) {
    const uint8_t op = fetch_opcode();
    cycles_left -= z80_tables::cycles_index[op];
    const uint8_t index_high = static_cast<uint8_t>(index_low + 1);
    const uint8_t y = (op >> 3) & 7;
    const uint8_t z = op & 7;
    const auto displaced = [this, index_low] {
        const int8_t displacement = static_cast<int8_t>(fetch_byte());
        return static_cast<uint16_t>(pair(index_low) + displacement);
    };

    switch (op) {
        case 0x09: case 0x19: case 0x39:
            set_pair(index_low, add16(pair(index_low), read_pair_code(y >> 1)));
            return;
        case 0x29: set_pair(index_low, add16(pair(index_low), pair(index_low))); return;
        case 0x21: set_pair(index_low, fetch_word()); return;
        case 0x22: write_word(fetch_word(), pair(index_low)); return;
        case 0x2A: set_pair(index_low, read_word(fetch_word())); return;
        case 0x23: set_pair(index_low, static_cast<uint16_t>(pair(index_low) + 1)); return;
        case 0x2B: set_pair(index_low, static_cast<uint16_t>(pair(index_low) - 1)); return;
        case 0x24: regs[index_high] = inc8(regs[index_high]); return;
        case 0x25: regs[index_high] = dec8(regs[index_high]); return;
        case 0x26: regs[index_high] = fetch_byte(); return;
        case 0x2C: regs[index_low] = inc8(regs[index_low]); return;
        case 0x2D: regs[index_low] = dec8(regs[index_low]); return;
        case 0x2E: regs[index_low] = fetch_byte(); return;
        case 0x34: case 0x35: {
            const uint16_t address = displaced();
            const uint8_t v = memory->read8(address);
            memory->write8(address, op == 0x34 ? inc8(v) : dec8(v));
            return;
        }
        case 0x36: {
            const uint16_t address = displaced();
            memory->write8(address, fetch_byte());
            return;
        }
        case 0x44: case 0x45: case 0x4C: case 0x4D: case 0x54: case 0x55: case 0x5C: case 0x5D:
        case 0x60: case 0x61: case 0x62: case 0x63: case 0x64: case 0x65: case 0x67:
        case 0x68: case 0x69: case 0x6A: case 0x6B: case 0x6C: case 0x6D: case 0x6F:
        case 0x7C: case 0x7D:
            regs[index_operand(y, index_low)] = regs[index_operand(z, index_low)];
            return;
        case 0x46: case 0x4E: case 0x56: case 0x5E: case 0x66: case 0x6E: case 0x7E:
            regs[operand_register(y)] = memory->read8(displaced());
            return;
        case 0x70: case 0x71: case 0x72: case 0x73: case 0x74: case 0x75: case 0x77:
            memory->write8(displaced(), regs[operand_register(z)]);
            return;
        case 0x84: case 0x85: case 0x8C: case 0x8D: case 0x94: case 0x95: case 0x9C: case 0x9D:
        case 0xA4: case 0xA5: case 0xAC: case 0xAD: case 0xB4: case 0xB5: case 0xBC: case 0xBD:
            alu8(y, regs[index_operand(z, index_low)]);
            return;
        case 0x86: case 0x8E: case 0x96: case 0x9E: case 0xA6: case 0xAE: case 0xB6: case 0xBE:
            alu8(y, memory->read8(displaced()));
            return;
        case 0xCB: execute_index_cb(displaced()); return;
        case 0xE1: set_pair(index_low, pop_word()); return;
        case 0xE5: push_word(pair(index_low)); return;
        case 0xE3: {
            const uint16_t old = read_word(sp);
            write_word(sp, pair(index_low));
            set_pair(index_low, old);
            return;
        }
        case 0xE9: pc = pair(index_low); return;
        case 0xF9: sp = pair(index_low); return;
        default: run_nested(op); return;
    }
}

// The byte after the displacement is an ordinary read, not an opcode fetch: R does not count it.
void Z80::execute_index_cb(uint16_t address) {
    using namespace z80_tables;
    const uint8_t op = fetch_byte();
    cycles_left -= cycles_index_cb[op];
    const uint8_t n = (op >> 3) & 7;
    uint8_t value = memory->read8(address);
    switch (op >> 6) {
        case 0: value = rotate_shift(n, value); break;
        case 1:
            // Bits 5 and 3 come from the high byte of the computed address.
            regs[REG_F] = static_cast<uint8_t>((regs[REG_F] & FLAG_C) | (bit_flags[value & (1u << n)] & 0xD7) | FLAG_H |
                                               ((address >> 8) & 0x28));
            return;
        case 2: value = static_cast<uint8_t>(value & ~(1u << n)); break;
        default: value = static_cast<uint8_t>(value | (1u << n)); break;
    }
    memory->write8(address, value);
    if ((op & 7) != 6) regs[operand_register(op & 7)] = value;
}
