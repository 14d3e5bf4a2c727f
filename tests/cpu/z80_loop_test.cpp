// The execution loop: the grant carried as debt, the wait for the horizontal blank after a video
// RAM access, the refresh counter, and bounded chains of prefixes and EIs.
#include <string>
#include <vector>

#include "tests/cpu/z80_fixture.h"

namespace {

TEST_F(Z80Test, OvershootIsCarriedAsDebtIntoTheNextGrant) {
    // Memory is all NOPs (4 cycles each).
    cpu.cycles_left = -10;
    cpu.execute(228);
    EXPECT_EQ(cpu.pc, code_start + 55);  // 218 cycles' worth: 55 NOPs end at -2
    EXPECT_EQ(cpu.cycles_left, -2);
    cpu.execute(228);
    EXPECT_EQ(cpu.pc, code_start + 55 + 57);
}

TEST_F(Z80Test, DebtLargerThanTheGrantRunsNothing) {
    cpu.cycles_left = -300;
    cpu.execute(228);
    EXPECT_EQ(cpu.pc, code_start);
    EXPECT_EQ(cpu.cycles_left, -72);
}

TEST_F(Z80Test, ExecutedCyclesGrowDuringACallAndAreZeroBetweenCalls) {
    load_code({0x00, 0xD3, 0x10});  // NOP; OUT (10h),A
    int32_t during = -1;
    ports.on_write = [&] { during = cpu.get_executed_cycles(); };
    cpu.execute(15);
    EXPECT_EQ(during, 15);  // counted at the instruction's start, after its own charge
    EXPECT_EQ(cpu.get_executed_cycles(), 0);
}

class BlankingTest : public Z80Test {
protected:
    void SetUp() override {
        Z80Test::SetUp();
        memory->bank_state = MEMORY::BANK_VRAM_IO;
        memory->rebuild_pages();
        memory->line_status = 0x80;
    }
};

TEST_F(BlankingTest, VideoAccessInTheVisiblePartWaitsForTheBlankingPoint) {
    load_code({0x3A, 0x00, 0xD0});  // LD A,(D000h), then NOPs
    cpu.execute(228);               // blanking point 63
    // 228 - 13 = 215 > 63: the rest of the visible part is skipped, then 63 cycles of NOPs.
    EXPECT_EQ(cpu.pc, code_start + 3 + 16);
    EXPECT_EQ(cpu.cycles_left, -1);
    EXPECT_EQ(memory->line_status, 0);
    EXPECT_EQ(memory->vram_access_flag, 0);
}

TEST_F(BlankingTest, WaitingPassLeavesTheLineStatusAndFlag) {
    memory->vram_access_flag = 1;
    cpu.execute(3);  // blanking point 0: the one pass waits and uses up the grant
    EXPECT_EQ(cpu.pc, code_start);
    EXPECT_EQ(memory->line_status, 0x80);
    EXPECT_EQ(memory->vram_access_flag, 1);
}

TEST_F(BlankingTest, BelowTheBlankingPointNoWaitHappens) {
    load_code({0x3A, 0x00, 0xD0});
    memory->vram_access_flag = 1;
    cpu.cycles_left = -170;  // 58 cycles to run, under the point of 63
    cpu.execute(228);
    EXPECT_EQ(cpu.pc, code_start + 3 + 12);  // 58 - 13 = 45: twelve NOPs, no wait
    EXPECT_EQ(memory->line_status, 0);
}

TEST_F(Z80Test, RefreshCounterKeepsBitSeven) {
    struct Case {
        uint8_t r_before;
        uint8_t r_after;
    };
    for (const Case c : {Case{0x7F, 0x00}, Case{0xFF, 0x80}, Case{0x12, 0x13}}) {
        cpu.pc = code_start;
        cpu.set_refresh(c.r_before);
        step();
        EXPECT_EQ(cpu.refresh(), c.r_after) << int{c.r_before};
    }
}

TEST_F(Z80Test, LdAROnTheHeelsOfLdRA) {
    for (const auto& [written, read] : {std::pair<uint8_t, uint8_t>{0x7F, 0x01}, {0xFF, 0x81}}) {
        cpu.pc = code_start;
        load_code({0xED, 0x4F, 0xED, 0x5F});  // LD R,A; LD A,R
        cpu.set_reg(Z80::REG_A, written);
        step();
        step();
        EXPECT_EQ(cpu.reg(Z80::REG_A), read);
    }
}

struct RefreshCase {
    std::string name;
    std::vector<uint8_t> code;
    int fetches;
    friend void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }
};

class RefreshTest : public Z80Test, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(RefreshTest, CountsOpcodeFetchesOnly) {
    const RefreshCase& c = GetParam();
    for (size_t offset = 0; offset < c.code.size(); ++offset) memory->ram[code_start + offset] = c.code[offset];
    cpu.set_bc(2);
    step();
    EXPECT_EQ(cpu.refresh(), c.fetches);
}

INSTANTIATE_TEST_SUITE_P(Z80, RefreshTest,
                         ::testing::ValuesIn(std::vector<RefreshCase>{
                             {"nop", {0x00}, 1},
                             {"cb", {0xCB, 0x00}, 2},
                             {"ed", {0xED, 0x44}, 2},
                             {"ed_without_meaning", {0xED, 0x00}, 2},
                             {"dd_without_index_meaning", {0xDD, 0x3E, 0x05}, 2},
                             {"ddcb_counts_prefix_and_cb_only", {0xDD, 0xCB, 0x05, 0x06}, 2},
                             {"ldir_repetition", {0xED, 0xB0}, 2},
                             {"ei_and_its_follower", {0xFB, 0x00}, 2},
                         }),
                         [](const auto& info) { return info.param.name; });

// A long run of chained bytes before LD A,5: the pass is bounded, the stack does not grow with the
// run, and no interrupt comes in before the instruction at its end has run.
struct ChainCase {
    std::string name;
    uint8_t fill;
    int32_t cycles_per_byte;
    friend void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }
};

class ChainTest : public Z80Test, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainTest, LongChainRunsWholeBeforeAnInterrupt) {
    const ChainCase& c = GetParam();
    constexpr int length = 1000;
    for (int offset = 0; offset < length; ++offset) memory->ram[code_start + offset] = c.fill;
    load(code_start + length, {0x3E, 0x05});  // LD A,5
    cpu.interrupt_mode = 1;
    cpu.iff1 = cpu.iff2 = 1;
    cpu.set_interrupt_request(true, true, 1);
    int64_t total = 0;
    for (int slice = 0; slice < 100 && cpu.pc != 0x0038; ++slice) {
        cpu.execute_until(228, 0x0038, 0x0038);
        total += 228;
    }
    ASSERT_EQ(cpu.pc, 0x0038);
    EXPECT_EQ(cpu.reg(Z80::REG_A), 0x05);
    EXPECT_EQ(ram_word(stack_top - 2), code_start + length + 2);
    EXPECT_EQ(total - cpu.cycles_left, int64_t{length} * c.cycles_per_byte + 7 + 7);
}

INSTANTIATE_TEST_SUITE_P(Z80, ChainTest,
                         ::testing::ValuesIn(std::vector<ChainCase>{
                             {"dd_prefixes", 0xDD, 4},
                             {"fd_prefixes", 0xFD, 4},
                             {"ed_prefixes", 0xED, 8},
                             {"ei_opcodes", 0xFB, 4},
                         }),
                         [](const auto& info) { return info.param.name; });

TEST_F(Z80Test, MemoryFullOfPrefixesEndsEachPass) {
    for (uint8_t fill : {uint8_t{0xDD}, uint8_t{0xED}, uint8_t{0xFB}}) {
        memory->ram.fill(fill);
        cpu.receive_signal(Z80::SIG_NMI, 1, 1);
        cpu.cycles_left = 0;
        cpu.execute(100000);
        // The call ends within one pass of its grant; a pass holds at most 256 chained bytes.
        EXPECT_LE(cpu.cycles_left, 0);
        EXPECT_GT(cpu.cycles_left, -256 * 8 - 16);
        EXPECT_EQ(cpu.sp, stack_top) << "no interrupt inside a chain";
    }
}

}  // namespace
