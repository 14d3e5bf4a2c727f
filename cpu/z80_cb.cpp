// CB instructions: rotates and shifts, BIT, RES and SET on a register or (HL).
#include "cpu/z80.h"
#include "cpu/z80_alu.h"
#include "cpu/z80_bus.h"
#include "cpu/z80_tables.h"

void Z80::execute_cb() {
    const uint8_t op = fetch_opcode();
    cycles_left -= z80_tables::cycles_cb[op];
    const uint8_t code = op & 7;
    const uint8_t n = (op >> 3) & 7;
    const uint16_t address = hl();
    uint8_t value = code == 6 ? memory->read8(address) : regs[operand_register(code)];
    switch (op >> 6) {
        case 0: value = rotate_shift(n, value); break;
        case 1: bit_test(n, value); return;
        case 2: value = static_cast<uint8_t>(value & ~(1u << n)); break;
        default: value = static_cast<uint8_t>(value | (1u << n)); break;
    }
    if (code == 6)
        memory->write8(address, value);
    else
        regs[operand_register(code)] = value;
}
