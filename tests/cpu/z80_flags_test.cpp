// Results and flags at the edges: carries, overflows, the undocumented bits 5 and 3, BIT, NEG,
// 16-bit arithmetic, the block instructions and the index forms.
#include <string>
#include <vector>

#include "tests/cpu/z80_fixture.h"

namespace {

// Checks the flag bits the processor leaves, along with the results they belong to. Table rows
// preload AF, BC, DE and HL, run a given number of steps and compare AF, so a result has to end in
// A to be seen. The separate tests cover what AF alone cannot show: 16-bit results, memory, port
// traffic, the index registers and the alternate set.
struct FlagCase {
    std::string name;
    std::vector<uint8_t> code;
    uint16_t af;
    uint16_t bc;
    uint16_t de;
    uint16_t hl;
    int steps;
    uint16_t expected_af;
    friend void PrintTo(const FlagCase& c, std::ostream* os) { *os << c.name; }
};

// A is the high byte of AF and F the low: add_overflow adds 7Fh + 01h = 80h and expects S, H and
// P/V, 80h + 10h + 04h = 94h. The sll row takes a second step, LD A,B, to bring the shifted B into
// AF.
const std::vector<FlagCase> flag_cases = {
    {"add_overflow", {0x80}, 0x7F00, 0x0100, 0, 0, 1, 0x8094},
    {"sub_borrow", {0x90}, 0x0000, 0x0100, 0, 0, 1, 0xFFBB},
    {"cp_takes_bits_5_3_from_operand", {0xB8}, 0x0000, 0x2800, 0, 0, 1, 0x00BB},
    {"daa_after_add", {0xC6, 0x15, 0x27}, 0x2700, 0, 0, 0, 2, 0x4214},
    {"inc_overflow_keeps_carry", {0x3C}, 0x7F01, 0, 0, 0, 1, 0x8095},
    {"dec_overflow_keeps_carry", {0x3D}, 0x8001, 0, 0, 0, 1, 0x7F3F},
    {"add_hl_half_carry_keeps_z", {0x19}, 0x0040, 0, 0x0001, 0x0FFF, 1, 0x0050},
    {"scf_bits_from_a", {0x37}, 0x28C6, 0, 0, 0, 1, 0x28ED},
    {"ccf_moves_carry_to_h", {0x3F}, 0x0001, 0, 0, 0, 1, 0x0010},
    {"cpl", {0x2F}, 0x0F00, 0, 0, 0, 1, 0xF032},
    {"rlca_bits_from_a", {0x07}, 0x81C4, 0, 0, 0, 1, 0x03C5},
    {"rra_through_carry", {0x1F}, 0x0101, 0, 0, 0, 1, 0x8001},
    {"and_sets_h", {0xA1}, 0xF000, 0x000F, 0, 0, 1, 0x0054},
    {"bit0_clear", {0xCB, 0x40}, 0x0000, 0x2800, 0, 0, 1, 0x0054},
    {"bit5_set", {0xCB, 0x68}, 0x0000, 0x2000, 0, 0, 1, 0x0030},
    {"bit7_set", {0xCB, 0x78}, 0x0000, 0x8000, 0, 0, 1, 0x0090},
    {"sll", {0xCB, 0x30, 0x78}, 0x0000, 0x8000, 0, 0, 2, 0x0101},
    {"neg_80", {0xED, 0x44}, 0x8000, 0, 0, 0, 1, 0x8087},
    {"neg_00", {0xED, 0x44}, 0x0000, 0, 0, 0, 1, 0x0042},
    {"neg_01", {0xED, 0x44}, 0x0100, 0, 0, 0, 1, 0xFFBB},
    {"ld_a_i_copies_iff2", {0xED, 0x57}, 0x0001, 0, 0, 0, 1, 0x0045},
    {"in_c_sets_parity", {0xED, 0x78}, 0x0001, 0x1234, 0, 0, 1, 0x0305},
    {"ld_b_b_changes_nothing", {0x40}, 0x1234, 0x5678, 0, 0, 1, 0x1234},
};

class FlagTest : public Z80Test, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FlagTest, GivesItsResult) {
    const FlagCase& c = GetParam();
    for (size_t offset = 0; offset < c.code.size(); ++offset) memory->ram[code_start + offset] = c.code[offset];
    cpu.set_af(c.af);
    cpu.set_bc(c.bc);
    cpu.set_de(c.de);
    cpu.set_hl(c.hl);
    cpu.iff2 = 1;
    // IN A,(C) reads this value: 03h has two bits set, so P/V is set, and the old carry stays,
    // giving 0305h.
    ports.read_value = 0x03;
    for (int n = 0; n < c.steps; ++n) step();
    EXPECT_EQ(cpu.af(), c.expected_af) << std::hex << cpu.af();
}

INSTANTIATE_TEST_SUITE_P(Z80, FlagTest, ::testing::ValuesIn(flag_cases),
                         [](const auto& info) { return info.param.name; });

TEST_F(Z80Test, SbcHlUnderflowsIntoOverflow) {
    load_code({0xED, 0x52});
    cpu.set_hl(0x8000);
    cpu.set_de(0x0001);
    cpu.set_af(0x0000);
    step();
    EXPECT_EQ(cpu.hl(), 0x7FFF);
    // The high result byte 7Fh gives bits 5 and 3 (28h), then come H 10h, P/V 04h and N 02h. No
    // borrow leaves the word, so C is clear.
    EXPECT_EQ(cpu.reg(Z80::REG_F), 0x3E);
}

TEST_F(Z80Test, AdcHlToZero) {
    load_code({0xED, 0x5A});
    cpu.set_hl(0xFFFF);
    cpu.set_de(0x0000);
    cpu.set_af(0x0001);
    step();
    EXPECT_EQ(cpu.hl(), 0x0000);
    EXPECT_EQ(cpu.reg(Z80::REG_F), 0x51);  // Z, H, C
}

TEST_F(Z80Test, LdiFlagsTakeBitsFromASumAndShowBcLeft) {
    load_code({0xED, 0xA0});
    load(0x4000, {0x0A});
    cpu.set_hl(0x4000);
    cpu.set_de(0x5000);
    cpu.set_bc(0x0002);
    cpu.set_af(0x00C1);  // A + v = 0x0A: bit 1 gives flag bit 5, bit 3 gives flag bit 3
    step();
    EXPECT_EQ(ram(0x5000), 0x0A);
    EXPECT_EQ(cpu.hl(), 0x4001);
    EXPECT_EQ(cpu.de(), 0x5001);
    // C1h is S, Z and C kept from before; P/V is set because BC is 1 now, not 0.
    EXPECT_EQ(cpu.reg(Z80::REG_F), 0xC1 | 0x20 | 0x08 | 0x04);
}

TEST_F(Z80Test, CpirStopsAtTheFirstMatch) {
    load_code({0xED, 0xB1});
    load(0x4000, {0x42, 0x42});
    cpu.set_hl(0x4000);
    cpu.set_bc(0x0005);
    cpu.set_af(0x4200);
    EXPECT_EQ(step(), 16);
    EXPECT_EQ(cpu.bc(), 4);
    EXPECT_EQ(cpu.hl(), 0x4001);
    EXPECT_EQ(cpu.reg(Z80::REG_F) & 0x46, 0x46);  // Z, P/V (BC not 0), N
}

TEST_F(Z80Test, InirWithBOneReadsOnceAndEndsWithZ) {
    load_code({0xED, 0xB2});
    cpu.set_bc(0x0110);
    cpu.set_hl(0x4000);
    ports.read_value = 0x85;
    EXPECT_EQ(step(), 16);
    ASSERT_EQ(ports.log.size(), 1u);
    EXPECT_EQ(ports.log[0].port, 0x0110u) << "B before its decrement";
    EXPECT_EQ(ram(0x4000), 0x85);
    // Z from B = 0; N from bit 7 of the byte; (C + 1) + 0x85 does not carry; P/V from the tables.
    EXPECT_EQ(cpu.reg(Z80::REG_F), 0x40 | 0x02 | 0x04);
}

// Both passes run inside one step. B drops before the port number is formed, so the ports are
// 0101h and 0001h, while INIR above still shows the undecremented 0110h.
TEST_F(Z80Test, OtdrWritesWithBAfterItsDecrementAndCarries) {
    load_code({0xED, 0xBB});
    load(0x3FFF, {0xF0});
    load(0x4000, {0x20});
    cpu.set_bc(0x0201);
    cpu.set_hl(0x4000);
    EXPECT_EQ(step(), 21 + 16);
    ASSERT_EQ(ports.log.size(), 2u);
    EXPECT_EQ(ports.log[0].port, 0x0101u);
    EXPECT_EQ(ports.log[0].value, 0x20u);
    EXPECT_EQ(ports.log[1].port, 0x0001u);
    EXPECT_EQ(ports.log[1].value, 0xF0u);
    EXPECT_EQ(cpu.hl(), 0x3FFE);
    // Last byte 0xF0: N; (C - 1) + 0xF0 = 0xF0 does not carry; Z from B = 0.
    EXPECT_EQ(cpu.reg(Z80::REG_F) & 0xD3, 0x40 | 0x02);
}

TEST_F(Z80Test, PushAtTheTopOfMemoryWrapsToZero) {
    load_code({0xC5});  // PUSH BC with SP = 0001
    cpu.sp = 0x0001;
    cpu.set_bc(0xABCD);
    step();
    EXPECT_EQ(cpu.sp, 0xFFFF);
    EXPECT_EQ(ram(0xFFFF), 0xCD);
    EXPECT_EQ(ram(0x0000), 0xAB);
}

TEST_F(Z80Test, IndexedWriteReachesBackwards) {
    load_code({0xDD, 0x36, 0x80, 0x5A});  // LD (IX-128),5Ah
    // The displacement byte is signed: 80h is -128, so 4080h becomes 4000h; read as +128 it would
    // reach 4100h.
    cpu.set_ix(0x4080);
    step();
    EXPECT_EQ(ram(0x4000), 0x5A);
}

// With a memory operand, DD changes only the address and H stays H; without one, H names the high
// half of IX. The low half stays 00h, hence 9900h.
TEST_F(Z80Test, IndexedLoadsUseTheRealHAndL) {
    load_code({0xDD, 0x66, 0x00, 0xDD, 0x60});  // LD H,(IX+0); LD IXH,B
    load(0x4000, {0x77});
    cpu.set_ix(0x4000);
    cpu.set_bc(0x9900);
    step();
    EXPECT_EQ(cpu.reg(Z80::REG_H), 0x77);
    EXPECT_EQ(cpu.ix(), 0x4000);
    step();
    EXPECT_EQ(cpu.ix(), 0x9900);
}

TEST_F(Z80Test, AddIxIxDoubles) {
    load_code({0xDD, 0x29});
    cpu.set_ix(0x8800);
    cpu.set_af(0x00C4);
    step();
    EXPECT_EQ(cpu.ix(), 0x1000);
    EXPECT_EQ(cpu.reg(Z80::REG_F), 0xC4 | 0x10 | 0x01);
}

// The low three bits of the last byte choose the copy: 6 means none, 0 means B. The second rotate
// starts from the 03h the first one stored.
TEST_F(Z80Test, IndexedRotateCopiesIntoTheRegisterOnlyWhenAsked) {
    load_code({0xDD, 0xCB, 0x05, 0x06, 0xDD, 0xCB, 0x05, 0x00});  // RLC (IX+5); RLC (IX+5),B
    load(0x4005, {0x81});
    cpu.set_ix(0x4000);
    cpu.set_bc(0x1111);
    step();
    EXPECT_EQ(ram(0x4005), 0x03);
    EXPECT_EQ(cpu.bc(), 0x1111);
    step();
    EXPECT_EQ(ram(0x4005), 0x06);
    EXPECT_EQ(cpu.bc(), 0x0611);
}

TEST_F(Z80Test, IndexedBitTakesBits5And3FromTheAddress) {
    load_code({0xDD, 0xCB, 0x00, 0x46});  // BIT 0,(IX+0)
    cpu.set_ix(0x2800);
    cpu.set_af(0x0001);
    step();
    // The byte is zero, so bit 0 is clear: Z 40h, P/V 04h and H 10h, plus 28h from the high byte
    // of the address and the kept carry.
    EXPECT_EQ(cpu.reg(Z80::REG_F), 0x7D);
}

TEST_F(Z80Test, BitOnHlTakesBits5And3FromTheByte) {
    load_code({0xCB, 0x5E});  // BIT 3,(HL)
    // The high byte of the address and the stored byte are both 28h, so taking the bits from
    // either one whole would give 38h; 28h & 08h leaves 08h, and H makes it 18h.
    load(0x2800, {0x28});
    cpu.set_hl(0x2800);
    step();
    EXPECT_EQ(cpu.reg(Z80::REG_F), 0x18) << "bit 3 from the masked byte, not bits 5 and 3 of the address";
}

TEST_F(Z80Test, ExchangesWithTheStackReadBeforeWriting) {
    load_code({0xE3, 0xD9, 0x08});  // EX (SP),HL; EXX; EX AF,AF'
    load(stack_top, {0x34, 0x12});
    cpu.set_hl(0xABCD);
    cpu.bc_alt = 0x1111;
    cpu.af_alt = 0x2222;
    step();
    EXPECT_EQ(cpu.hl(), 0x1234);
    EXPECT_EQ(ram_word(stack_top), 0xABCD);
    // EXX puts away the HL that the first step loaded, so the order of the steps matters.
    step();
    EXPECT_EQ(cpu.bc(), 0x1111);
    EXPECT_EQ(cpu.hl_alt, 0x1234);
    step();
    EXPECT_EQ(cpu.af(), 0x2222);
}

TEST_F(Z80Test, RldAndRrdRotateNibbles) {
    load_code({0xED, 0x6F, 0xED, 0x67});  // RLD; RRD
    load(0x4000, {0x34});
    cpu.set_hl(0x4000);
    cpu.set_af(0x1200);
    step();
    // RLD puts A's low nibble 2 into the low half of the byte, moves the 4 up and sends the 3 to
    // A; RRD then undoes it.
    EXPECT_EQ(ram(0x4000), 0x42);
    EXPECT_EQ(cpu.reg(Z80::REG_A), 0x13);
    step();
    EXPECT_EQ(ram(0x4000), 0x34);
    EXPECT_EQ(cpu.reg(Z80::REG_A), 0x12);
}

}  // namespace
