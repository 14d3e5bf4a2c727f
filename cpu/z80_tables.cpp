/*
 * Precomputes, as compile-time constants, the flag results, decimal adjustments and cycle counts
 * that a Z80 core can look up instead of working them out per instruction. Small rule functions
 * feed a builder that runs them over all 256 byte values, while the DAA, block-I/O and opcode-list
 * tables have builders of their own. Nothing changes at run time, so no set-up call is needed. The
 * header must stay included here: its extern declarations give these constexpr objects the
 * external linkage they would otherwise lack.
 */
#include "cpu/z80_tables.h"

#include <initializer_list>

namespace z80_tables {
namespace {

// Each pass clears the lowest set bit and flips the answer, so 0x07 flips three times and ends
// false, while 0 never enters the loop and counts as even.
constexpr bool even_parity(unsigned v) {
    bool even = true;
    for (; v != 0; v &= v - 1) even = !even;
    return even;
}

// 0xA8 is S, bit 5 and bit 3 together, copied straight from the value; only Z has to be computed.
constexpr uint8_t sz_of(unsigned v) { return static_cast<uint8_t>((v & 0xA8) | (v == 0 ? FLAG_Z : 0)); }
constexpr uint8_t szp_of(unsigned v) { return static_cast<uint8_t>(sz_of(v) | (even_parity(v) ? FLAG_PV : 0)); }

template <typename Rule>
constexpr ByteTable build(Rule rule) {
    ByteTable table{};
    for (unsigned v = 0; v < 256; ++v) table[v] = static_cast<uint8_t>(rule(v));
    return table;
}

// Starts every entry at `fallback` and assigns `cycles` to each listed opcode, group by group.
struct CycleGroup {
    uint8_t cycles;
    std::initializer_list<uint8_t> opcodes;
};

constexpr ByteTable build_cycles(uint8_t fallback, std::initializer_list<CycleGroup> groups) {
    ByteTable table{};
    table.fill(fallback);
    // Later groups win: an opcode listed twice keeps the cycles of the last group that names it.
    for (const CycleGroup& group : groups)
        for (uint8_t op : group.opcodes) table[op] = group.cycles;
    return table;
}

constexpr std::array<uint16_t, 2048> build_daa() {
    std::array<uint16_t, 2048> table{};
    for (unsigned index = 0; index < 2048; ++index) {
        const unsigned a = index & 0xFF;
        const bool carry = index & 0x100;
        const bool half = index & 0x200;
        const bool subtract = index & 0x400;
        // The correction depends on the incoming A, C and H; N only decides whether it is added or
        // subtracted. A = 0x9A with no flags set takes 0x66, wraps to 0x00 and gives the entry
        // 0x0055: Z, H, PV and C.
        unsigned correction = (half || (a & 0x0F) > 9) ? 0x06 : 0x00;
        const bool carry_out = carry || a > 0x99;
        if (carry_out) correction |= 0x60;
        const unsigned result = (subtract ? a - correction : a + correction) & 0xFF;
        // After an addition H reports a carry out of the low digit. After a subtraction it stays
        // set only if taking 6 away borrows again: with N and H set, 0x0B becomes 0x05 and H
        // clears.
        const bool half_out = subtract ? (half && (a & 0x0F) < 6) : ((a & 0x0F) > 9);
        const unsigned flags = szp_of(result) | (half_out ? FLAG_H : 0) | (subtract ? FLAG_N : 0) |
                               (carry_out ? FLAG_C : 0);
        table[index] = static_cast<uint16_t>(result << 8 | flags);
    }
    return table;
}

// One row of 16 bits per high nibble, left digit = low nibble 0.
constexpr ByteTable build_blockio_b() {
    constexpr uint16_t pattern_a = 0b0011010011001011;  // rows 0, 6, A
    constexpr uint16_t pattern_b = 0b0100101100110100;  // rows 1, 4, 7, B, D
    constexpr uint16_t pattern_c = 0b1100101100110100;  // rows 2, 8, E
    constexpr uint16_t pattern_d = 0b1011010011001011;  // rows 3, 5, 9, C, F
    constexpr uint16_t rows[16] = {pattern_a, pattern_b, pattern_c, pattern_d, pattern_b, pattern_d,
                                   pattern_a, pattern_b, pattern_c, pattern_d, pattern_a, pattern_b,
                                   pattern_d, pattern_b, pattern_c, pattern_d};
    ByteTable table{};
    // The high nibble picks the row and the low nibble counts from its left end: 0x14 shifts row 1
    // right by 11 and leaves 1.
    for (unsigned b = 0; b < 256; ++b) table[b] = (rows[b >> 4] >> (15 - (b & 0x0F))) & 1;
    return table;
}

}  // namespace

constexpr ByteTable sz_flags = build([](unsigned v) { return sz_of(v); });
constexpr ByteTable szp_flags = build([](unsigned v) { return szp_of(v); });
// Indexed by the result, not the operand: a low nibble of 0 means the low digit carried, and 0x80
// can only come from 0x7F, the signed overflow. C is absent because INC preserves it, so it has to
// come from the old F.
constexpr ByteTable inc_flags = build([](unsigned v) {
    return sz_of(v) | ((v & 0x0F) == 0 ? FLAG_H : 0) | (v == 0x80 ? FLAG_PV : 0);
});
// Also indexed by the result: a low nibble of F means a borrow, and 0x7F means 0x80 was
// decremented.
constexpr ByteTable dec_flags = build([](unsigned v) {
    return sz_of(v) | ((v & 0x0F) == 0x0F ? FLAG_H : 0) | (v == 0x7F ? FLAG_PV : 0) | FLAG_N;
});
// PV follows Z here instead of parity, so 0x03 gives 0 where szp_flags gives PV.
constexpr ByteTable bit_flags = build([](unsigned v) { return (v & 0xA8) | (v == 0 ? FLAG_Z | FLAG_PV : 0); });

constexpr std::array<uint16_t, 2048> daa_table = build_daa();

constexpr std::array<std::array<uint8_t, 4>, 4> blockio_up_table = {{
    {0, 0, 1, 0},
    {0, 1, 0, 1},
    {1, 0, 1, 1},
    {0, 1, 1, 0},
}};
constexpr std::array<std::array<uint8_t, 4>, 4> blockio_down_table = {{
    {0, 1, 0, 0},
    {1, 0, 0, 1},
    {0, 0, 1, 0},
    {0, 1, 0, 1},
}};
constexpr ByteTable blockio_b_table = build_blockio_b();

// clang-format off
constexpr ByteTable cycles_main = {
    //0  1   2   3   4   5   6   7   8   9   A   B   C   D   E   F
     4, 10,  7,  6,  4,  4,  7,  4,  4, 11,  7,  6,  4,  4,  7,  4,  // 0x00
     8, 10,  7,  6,  4,  4,  7,  4, 12, 11,  7,  6,  4,  4,  7,  4,  // 0x10
     7, 10, 16,  6,  4,  4,  7,  4,  7, 11, 16,  6,  4,  4,  7,  4,  // 0x20
     7, 10, 13,  6, 11, 11, 10,  4,  7, 11, 13,  6,  4,  4,  7,  4,  // 0x30
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // 0x40
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // 0x50
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // 0x60
     7,  7,  7,  7,  7,  7,  4,  7,  4,  4,  4,  4,  4,  4,  7,  4,  // 0x70
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // 0x80
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // 0x90
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // 0xA0
     4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,  // 0xB0
     5, 10, 10, 10, 10, 11,  7, 11,  5, 10, 10,  0, 10, 17,  7, 11,  // 0xC0
     5, 10, 10, 11, 10, 11,  7, 11,  5,  4, 10, 11, 10,  0,  7, 11,  // 0xD0
     5, 10, 10, 19, 10, 11,  7, 11,  5,  4, 10,  4, 10,  0,  7, 11,  // 0xE0
     5, 10, 10,  4, 10, 11,  7, 11,  5,  6, 10,  4, 10,  0,  7, 11,  // 0xF0
};
// clang-format on

constexpr ByteTable cycles_cb = build([](unsigned op) {
    if ((op & 7) != 6) return 8;
    // 0x40-0x7F is BIT, which only reads (HL); the others also write the result back, so 0x46
    // costs 12 and 0xC6 costs 15.
    return (op >= 0x40 && op < 0x80) ? 12 : 15;
});

// The repeating block opcodes 0xB0-0xBB share 16 with the single-step forms, which is their count
// for the pass that ends the repeat.
constexpr ByteTable cycles_ed = build_cycles(8, {
    {12, {0x40, 0x48, 0x50, 0x58, 0x60, 0x68, 0x70, 0x78, 0x41, 0x49, 0x51, 0x59, 0x61, 0x69, 0x71, 0x79}},
    {15, {0x42, 0x52, 0x62, 0x72, 0x4A, 0x5A, 0x6A, 0x7A}},
    {20, {0x43, 0x53, 0x63, 0x73, 0x4B, 0x5B, 0x6B, 0x7B}},
    {9, {0x47, 0x4F, 0x57, 0x5F}},
    {18, {0x67, 0x6F}},
    {16, {0xA0, 0xA1, 0xA2, 0xA3, 0xA8, 0xA9, 0xAA, 0xAB, 0xB0, 0xB1, 0xB2, 0xB3, 0xB8, 0xB9, 0xBA, 0xBB}},
});

// 0xCB holds 0 because cycles_index_cb already has the total for the whole instruction, prefixes
// included.
constexpr ByteTable cycles_index = build_cycles(4, {
    {8, {0xE9}},
    {9, {0x24, 0x25, 0x26, 0x2C, 0x2D, 0x2E, 0x44, 0x45, 0x4C, 0x4D, 0x54, 0x55, 0x5C, 0x5D, 0x60, 0x61,
         0x62, 0x63, 0x64, 0x65, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6F, 0x7C, 0x7D, 0x84, 0x85,
         0x8C, 0x8D, 0x94, 0x95, 0x9C, 0x9D, 0xA4, 0xA5, 0xAC, 0xAD, 0xB4, 0xB5, 0xBC, 0xBD}},
    {10, {0x23, 0x2B, 0xF9}},
    {14, {0x21, 0xE1}},
    {15, {0x09, 0x19, 0x29, 0x39, 0xE5}},
    {19, {0x36, 0x46, 0x4E, 0x56, 0x5E, 0x66, 0x6E, 0x7E, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x77,
          0x86, 0x8E, 0x96, 0x9E, 0xA6, 0xAE, 0xB6, 0xBE}},
    {20, {0x22, 0x2A}},
    {23, {0x34, 0x35, 0xE3}},
    {0, {0xCB}},
});

// The low three bits do not matter as they do in cycles_cb, since each form accesses memory at
// index plus displacement.
constexpr ByteTable cycles_index_cb = build([](unsigned op) { return (op >= 0x40 && op < 0x80) ? 20 : 23; });

}  // namespace z80_tables
