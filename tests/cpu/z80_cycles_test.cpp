// Cycle counts of one instruction: taken and not-taken conditionals, prefixed forms, and the
// prefixes whose next byte runs as an instruction of its own.
#include <string>
#include <vector>

#include "tests/cpu/z80_fixture.h"

namespace {

// Runs each table row for one pass of the processor and checks what the pass costs and where PC
// ends. A row's bytes go to 0x1000, and its F and BC pick the path, so a conditional has one row
// that jumps and one that does not. Two further tests make several passes in a row and also check
// registers or memory.
struct CycleCase {
    std::string name;
    std::vector<uint8_t> code;
    uint8_t flags;
    uint16_t bc;
    int32_t cycles;
    uint16_t pc_after;
    friend void PrintTo(const CycleCase& c, std::ostream* os) { *os << c.name; }
};

// Bit 6 of F, the zero flag. With it set, 0x20 (JR NZ) falls through for 7 cycles; with F = 0 it
// jumps to 0x1002 + 5 = 0x1007 for 12.
constexpr uint8_t Z = 0x40;

// Code runs at 0x1000; the stack top holds 0x2000 for the returns.
const std::vector<CycleCase> cycle_cases = {
    {"jr_nz_taken", {0x20, 0x05}, 0, 0, 12, 0x1007},
    {"jr_nz_not_taken", {0x20, 0x05}, Z, 0, 7, 0x1002},
    {"djnz_taken", {0x10, 0xFE}, 0, 0x0200, 13, 0x1000},
    {"djnz_falls_through", {0x10, 0xFE}, 0, 0x0100, 8, 0x1002},
    {"ret_z_taken", {0xC8}, Z, 0, 11, 0x2000},
    {"ret_z_not_taken", {0xC8}, 0, 0, 5, 0x1001},
    {"call_nz_taken", {0xC4, 0x00, 0x30}, 0, 0, 17, 0x3000},
    {"call_nz_not_taken", {0xC4, 0x00, 0x30}, Z, 0, 10, 0x1003},
    {"jp_z_taken", {0xCA, 0x00, 0x30}, Z, 0, 10, 0x3000},
    {"jp_z_not_taken", {0xCA, 0x00, 0x30}, 0, 0, 10, 0x1003},
    {"ld_b_b", {0x40}, 0, 0, 4, 0x1001},
    {"halt_stays_on_itself", {0x76}, 0, 0, 4, 0x1000},
    {"ex_sp_hl", {0xE3}, 0, 0, 19, 0x1001},
    {"out_n_a", {0xD3, 0x10}, 0, 0, 11, 0x1002},
    {"cb_register", {0xCB, 0x00}, 0, 0, 8, 0x1002},
    {"cb_rotate_hl", {0xCB, 0x06}, 0, 0, 15, 0x1002},
    {"cb_bit_hl", {0xCB, 0x46}, 0, 0, 12, 0x1002},
    {"ddcb_bit", {0xDD, 0xCB, 0x05, 0x46}, 0, 0, 20, 0x1004},
    {"ddcb_rotate", {0xDD, 0xCB, 0x05, 0x06}, 0, 0, 23, 0x1004},
    {"dd_index_half", {0xDD, 0x24}, 0, 0, 9, 0x1002},
    {"dd_ld_index_half_n", {0xDD, 0x26, 0x12}, 0, 0, 9, 0x1003},
    {"fd_jp_iy", {0xFD, 0xE9}, 0, 0, 8, 0x0000},
    {"dd_ex_sp_ix", {0xDD, 0xE3}, 0, 0, 23, 0x1002},
    {"dd_without_index_meaning", {0xDD, 0x3E, 0x05}, 0, 0, 11, 0x1003},
    {"dd_dd_chain", {0xDD, 0xDD, 0x21, 0x34, 0x12}, 0, 0, 18, 0x1005},
    {"ed_without_meaning", {0xED, 0x00}, 0, 0, 12, 0x1002},
    {"ed_unprefixed_operand", {0xED, 0x01, 0x34, 0x12}, 0, 0, 18, 0x1004},
    {"ed_retn", {0xED, 0x45}, 0, 0, 8, 0x2000},
    {"ed_reti", {0xED, 0x4D}, 0, 0, 8, 0x2000},
    {"ed_neg", {0xED, 0x44}, 0, 0, 8, 0x1002},
    {"ed_ld_a_r", {0xED, 0x5F}, 0, 0, 9, 0x1002},
    {"ed_sbc_hl", {0xED, 0x42}, 0, 0, 15, 0x1002},
    {"ed_ld_nn_de", {0xED, 0x53, 0x00, 0x40}, 0, 0, 20, 0x1004},
    {"ed_rld", {0xED, 0x6F}, 0, 0, 18, 0x1002},
    {"ldir_last_step", {0xED, 0xB0}, 0, 0x0001, 16, 0x1002},
    {"ldir_repeating_step", {0xED, 0xB0}, 0, 0x0002, 21, 0x1000},
    {"lddr_loops_inside", {0xED, 0xB8}, 0, 0x0003, 21 + 21 + 16, 0x1002},
    {"ed_tape_call_without_meaning", {0xED, 0xF0, 0x0B}, 0, 0, 8, 0x1003},
};

class CycleTest : public Z80Test, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(CycleTest, ChargesItsCycles) {
    const CycleCase& c = GetParam();
    for (size_t offset = 0; offset < c.code.size(); ++offset) memory->ram[code_start + offset] = c.code[offset];
    load(stack_top, {0x00, 0x20});
    cpu.set_reg(Z80::REG_F, c.flags);
    // DJNZ counts in B, the high byte: 0x0200 leaves B = 1 and jumps back to 0x1000, 0x0100 leaves
    // 0 and falls through.
    cpu.set_bc(c.bc);
    cpu.set_hl(0x4000);
    cpu.set_de(0x5000);
    // One pass may cover a prefix without effect plus the instruction after it: DD DD 21 costs 4 +
    // 14 = 18, ED 00 costs 8 + 4 = 12.
    EXPECT_EQ(step(), c.cycles);
    EXPECT_EQ(cpu.pc, c.pc_after);
}

// Row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Z80, CycleTest, ::testing::ValuesIn(cycle_cases),
                         [](const auto& info) { return info.param.name; });

TEST_F(Z80Test, LdirRepeatsOncePerPass) {
    load_code({0xED, 0xB0});
    load(0x4000, {1, 2, 3});
    cpu.set_hl(0x4000);
    cpu.set_de(0x5000);
    cpu.set_bc(3);
    EXPECT_EQ(step(), 21);
    EXPECT_EQ(step(), 21);
    // BC goes from 1 to 0 here, so PC is not set back to the ED byte and the 5 repeat cycles are
    // not charged.
    EXPECT_EQ(step(), 16);
    EXPECT_EQ(cpu.pc, 0x1002);
    EXPECT_EQ(cpu.bc(), 0);
    EXPECT_EQ(ram(0x5000), 1);
    EXPECT_EQ(ram(0x5002), 3);
}

// DD leaves LD A,5 as it is and ED 01 runs as LD BC,1234h. Each prefix is used up in the same step
// as its instruction, so two steps are enough.
TEST_F(Z80Test, BytesWithoutPrefixMeaningRunAsTheirOwnInstruction) {
    load_code({0xDD, 0x3E, 0x05, 0xED, 0x01, 0x34, 0x12});
    step();
    EXPECT_EQ(cpu.reg(Z80::REG_A), 0x05);
    step();
    EXPECT_EQ(cpu.bc(), 0x1234);
}

}  // namespace
