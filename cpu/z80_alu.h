// Arithmetic, logic, rotate and bit helpers shared by the instruction sets; flags come from the
// tables wherever a table gives them.
#pragma once

#include "cpu/z80.h"
#include "cpu/z80_tables.h"

// Turns operands into results and builds the flag byte F alongside, keeping sums in a wider type
// so that a carry or borrow survives above the operand's top bit. The 8-bit accumulator operations
// work on A and are picked by alu8, while adc16 and sbc16 work on HL. inc8, dec8, add16 and
// rotate_shift hand back their result, so the caller must store it. F is the shared state: the
// operations with carry read it before they overwrite it.
inline void Z80::add8(uint8_t v) {
    using namespace z80_tables;
    const unsigned a = regs[REG_A];
    const unsigned sum = a + v;
    // XOR of both operands and the sum leaves the carries into each bit, so bit 4 is the half
    // carry. Overflow needs equal operand signs and a different result sign: 0x7F + 0x01 = 0x80
    // sets H and moves 0x80 down to P/V.
    regs[REG_F] = static_cast<uint8_t>(sz_flags[sum & 0xFF] | ((a ^ v ^ sum) & FLAG_H) |
                                       ((((v ^ sum) & ~(a ^ v)) & 0x80) >> 5) | (sum >> 8));
    regs[REG_A] = static_cast<uint8_t>(sum);
}

inline void Z80::adc8(uint8_t v) {
    using namespace z80_tables;
    const unsigned a = regs[REG_A];
    // Carry must be taken before F is rewritten below; 0xFF + 0xFF + 1 = 0x1FF still fits, with
    // the new carry in bit 8.
    const unsigned sum = a + v + (regs[REG_F] & FLAG_C);
    regs[REG_F] = static_cast<uint8_t>(sz_flags[sum & 0xFF] | ((a ^ v ^ sum) & FLAG_H) |
                                       ((((v ^ sum) & ~(a ^ v)) & 0x80) >> 5) | (sum >> 8));
    regs[REG_A] = static_cast<uint8_t>(sum);
}

inline void Z80::sub8(uint8_t v) {
    using namespace z80_tables;
    const unsigned a = regs[REG_A];
    const unsigned diff = a - v;
    // A borrow wraps the unsigned difference, setting all its upper bits, hence the mask to one
    // carry bit: 0x10 - 0x20 gives 0xFFFFFFF0. Overflow needs operands of different sign and a
    // result whose sign differs from A, as in 0x80 - 0x01 = 0x7F.
    regs[REG_F] = static_cast<uint8_t>(sz_flags[diff & 0xFF] | ((a ^ v ^ diff) & FLAG_H) |
                                       ((((a ^ v) & (a ^ diff)) & 0x80) >> 5) | ((diff >> 8) & FLAG_C) | FLAG_N);
    regs[REG_A] = static_cast<uint8_t>(diff);
}

inline void Z80::sbc8(uint8_t v) {
    using namespace z80_tables;
    const unsigned a = regs[REG_A];
    // With A = 0, v = 0xFF and carry set, the low byte is 0 yet bit 8 is set, so zero and carry
    // both come out right.
    const unsigned diff = a - v - (regs[REG_F] & FLAG_C);
    regs[REG_F] = static_cast<uint8_t>(sz_flags[diff & 0xFF] | ((a ^ v ^ diff) & FLAG_H) |
                                       ((((a ^ v) & (a ^ diff)) & 0x80) >> 5) | ((diff >> 8) & FLAG_C) | FLAG_N);
    regs[REG_A] = static_cast<uint8_t>(diff);
}

// As SUB without storing A; bits 5 and 3 come from the operand.
inline void Z80::cp8(uint8_t v) {
    using namespace z80_tables;
    const unsigned a = regs[REG_A];
    const unsigned diff = a - v;
    // Only S and Z are kept from the table, since its bits 5 and 3 would describe the difference.
    regs[REG_F] = static_cast<uint8_t>((sz_flags[diff & 0xFF] & (FLAG_S | FLAG_Z)) | ((a ^ v ^ diff) & FLAG_H) |
                                       ((((a ^ v) & (a ^ diff)) & 0x80) >> 5) | ((diff >> 8) & FLAG_C) |
                                       (v & (FLAG_5 | FLAG_3)) | FLAG_N);
}

inline void Z80::and8(uint8_t v) {
    regs[REG_A] &= v;
    regs[REG_F] = z80_tables::szp_flags[regs[REG_A]] | z80_tables::FLAG_H;
}

inline void Z80::xor8(uint8_t v) {
    regs[REG_A] ^= v;
    regs[REG_F] = z80_tables::szp_flags[regs[REG_A]];
}

inline void Z80::or8(uint8_t v) {
    regs[REG_A] |= v;
    regs[REG_F] = z80_tables::szp_flags[regs[REG_A]];
}

// operation: bits 3-5 of the opcode (ADD, ADC, SUB, SBC, AND, XOR, OR, CP).
inline void Z80::alu8(uint8_t operation, uint8_t v) {
    switch (operation & 7) {
        case 0: add8(v); break;
        case 1: adc8(v); break;
        case 2: sub8(v); break;
        case 3: sbc8(v); break;
        case 4: and8(v); break;
        case 5: xor8(v); break;
        case 6: or8(v); break;
        default: cp8(v); break;
    }
}

inline uint8_t Z80::inc8(uint8_t v) {
    const uint8_t result = static_cast<uint8_t>(v + 1);
    // The result alone can index the table, because just one operand leads to it: 0x80 comes only
    // from 0x7F. Carry is outside the table and is preserved.
    regs[REG_F] = static_cast<uint8_t>((regs[REG_F] & z80_tables::FLAG_C) | z80_tables::inc_flags[result]);
    return result;
}

inline uint8_t Z80::dec8(uint8_t v) {
    const uint8_t result = static_cast<uint8_t>(v - 1);
    regs[REG_F] = static_cast<uint8_t>((regs[REG_F] & z80_tables::FLAG_C) | z80_tables::dec_flags[result]);
    return result;
}

inline uint16_t Z80::add16(uint16_t a, uint16_t b) {
    const uint32_t sum = uint32_t{a} + b;
    // 0xC4 keeps S, Z and P/V. H is the carry into bit 12: 0x0FFF + 0x0001 gives XOR 0x1FFE, which
    // shifted by 8 has bit 4 set.
    regs[REG_F] = static_cast<uint8_t>((regs[REG_F] & 0xC4) | (((a ^ b ^ sum) >> 8) & z80_tables::FLAG_H) |
                                       (sum >> 16) | ((sum >> 8) & 0x28));
    return static_cast<uint16_t>(sum);
}

inline void Z80::adc16(uint16_t v) {
    using namespace z80_tables;
    const uint32_t value = hl();
    const uint32_t sum = value + v + (regs[REG_F] & FLAG_C);
    // Unlike add16, this replaces S, Z and P/V too; Z tests all 16 bits, and overflow moves from
    // bit 15 to bit 2.
    regs[REG_F] = static_cast<uint8_t>(((sum >> 8) & 0xA8) | ((sum & 0xFFFF) == 0 ? FLAG_Z : 0) |
                                       (((value ^ v ^ sum) >> 8) & FLAG_H) |
                                       ((((value ^ sum) & ~(value ^ v)) & 0x8000) >> 13) | ((sum >> 16) & FLAG_C));
    set_hl(static_cast<uint16_t>(sum));
}

inline void Z80::sbc16(uint16_t v) {
    using namespace z80_tables;
    const uint32_t value = hl();
    const uint32_t diff = value - v - (regs[REG_F] & FLAG_C);
    regs[REG_F] = static_cast<uint8_t>(((diff >> 8) & 0xA8) | ((diff & 0xFFFF) == 0 ? FLAG_Z : 0) |
                                       (((value ^ v ^ diff) >> 8) & FLAG_H) |
                                       ((((value ^ v) & (value ^ diff)) & 0x8000) >> 13) | ((diff >> 16) & FLAG_C) |
                                       FLAG_N);
    set_hl(static_cast<uint16_t>(diff));
}

// operation: bits 3-5 of a CB opcode (RLC, RRC, RL, RR, SLA, SRA, SLL, SRL).
inline uint8_t Z80::rotate_shift(uint8_t operation, uint8_t v) {
    const unsigned carry_in = regs[REG_F] & z80_tables::FLAG_C;
    unsigned result = 0;
    unsigned carry = 0;
    switch (operation & 7) {
        case 0: carry = v >> 7; result = (v << 1) | carry; break;
        case 1: carry = v & 1; result = (v >> 1) | (carry << 7); break;
        case 2: carry = v >> 7; result = (v << 1) | carry_in; break;
        case 3: carry = v & 1; result = (v >> 1) | (carry_in << 7); break;
        case 4: carry = v >> 7; result = v << 1; break;
        case 5: carry = v & 1; result = (v >> 1) | (v & 0x80); break;
        case 6: carry = v >> 7; result = (v << 1) | 1; break;
        default: carry = v & 1; result = v >> 1; break;
    }
    // Left shifts leave the old bit 7 in bit 8, which would index past a byte: RLC of 0x81 gives
    // 0x103, cut to 0x03 with carry 1.
    result &= 0xFF;
    regs[REG_F] = static_cast<uint8_t>(z80_tables::szp_flags[result] | carry);
    return static_cast<uint8_t>(result);
}

inline void Z80::bit_test(uint8_t n, uint8_t v) {
    // The index is either 0 or the tested bit itself, so bit 7 reaches the table as 0x80.
    regs[REG_F] = static_cast<uint8_t>((regs[REG_F] & z80_tables::FLAG_C) |
                                       z80_tables::bit_flags[v & (1u << n)] | z80_tables::FLAG_H);
}

// code: bits 3-5 of a conditional opcode (NZ, Z, NC, C, PO, PE, P, M).
inline bool Z80::condition(uint8_t code) const {
    constexpr uint8_t flag_of[4] = {z80_tables::FLAG_Z, z80_tables::FLAG_C, z80_tables::FLAG_PV, z80_tables::FLAG_S};
    // Codes come in pairs sharing a flag, and the low bit chooses the wanted state: code 5 picks
    // P/V and holds when it is set.
    const bool set = regs[REG_F] & flag_of[(code >> 1) & 3];
    return (code & 1) ? set : !set;
}

inline void Z80::relative_jump() {
    // The fetch moves pc first, so the displacement counts from the next instruction: a two-byte
    // jump at 0x1000 with 0xFE lands on 0x1000 again.
    const int8_t displacement = static_cast<int8_t>(fetch_byte());
    pc = static_cast<uint16_t>(pc + displacement);
}
