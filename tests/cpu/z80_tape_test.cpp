// The opcode-fetch tape hook at the monitor's routines and the ED F0 / ED F4 recorder calls: the
// outcome in A and the carry, and the RET that hands it to the caller.
#include <vector>

#include "tests/cpu/z80_fixture.h"
#include "tests/support/temporary_directory.h"

namespace {

constexpr uint16_t return_address = 0x2000;

class TapeHookTest : public Z80Test {
protected:
    void SetUp() override {
        Z80Test::SetUp();
        memory->bank_state = MEMORY::BANK_MONITOR_ROM;
        memory->rebuild_pages();
        load(stack_top, {return_address & 0xFF, return_address >> 8});
    }

    // A read tape holding one file of `data` to be loaded at 0x3000.
    void insert_tape(const std::vector<uint8_t>& data) {
        ASSERT_FALSE(tape_directory.path.empty());
        std::vector<uint8_t> image(128, 0);
        image[0] = 0x01;
        image[0x12] = static_cast<uint8_t>(data.size());
        image[0x14] = 0x00;
        image[0x15] = 0x30;
        image.insert(image.end(), data.begin(), data.end());
        tape_directory.write("one.mzt", image);
        ASSERT_TRUE(memory->tape.insert_read_tape(tape_directory.file("one.mzt")));
    }

    // Runs the trap at `address` with A and F as given; answers the cycles charged.
    int32_t trap(uint16_t address, uint8_t a, uint8_t f) {
        cpu.pc = address;
        cpu.sp = stack_top;
        cpu.set_reg(Z80::REG_A, a);
        cpu.set_reg(Z80::REG_F, f);
        return step();
    }

    TemporaryDirectory tape_directory;
};

TEST_F(TapeHookTest, EveryTrapFailsWithoutATape) {
    for (uint16_t address : {0x0436, 0x0475, 0x04D8, 0x04F8, 0x0588}) {
        const uint8_t r_before = cpu.refresh();
        EXPECT_EQ(trap(address, 0x2A, 0xFF), 10) << address;
        EXPECT_EQ(cpu.reg(Z80::REG_A), 0x01);
        EXPECT_EQ(cpu.reg(Z80::REG_F), 0xED) << "S, Z, P/V kept; carry set; bits 5 and 3 from the old A";
        EXPECT_EQ(cpu.pc, return_address);
        EXPECT_EQ(cpu.sp, stack_top + 2);
        EXPECT_EQ(cpu.refresh(), static_cast<uint8_t>(r_before + 1));
    }
}

TEST_F(TapeHookTest, LoadAndVerifySucceedWithATape) {
    insert_tape({0x11, 0x22, 0x33});
    for (uint16_t address : {0x04D8, 0x04F8, 0x0588}) {
        trap(address, 0x55, 0xFF);
        EXPECT_EQ(cpu.reg(Z80::REG_A), 0x00) << address;
        EXPECT_EQ(cpu.reg(Z80::REG_F), 0xC4) << "S, Z, P/V kept; everything else cleared";
        EXPECT_EQ(cpu.pc, return_address);
    }
    EXPECT_EQ(ram(0x10F0), 0x01);
    EXPECT_EQ(ram(0x3000), 0x11);
    EXPECT_EQ(ram(0x3002), 0x33);
}

TEST_F(TapeHookTest, VerifyFailsWhenTheLoadedBlockChanged) {
    insert_tape({0x11, 0x22, 0x33});
    trap(0x04D8, 0, 0);
    trap(0x04F8, 0, 0);
    memory->ram[0x3001] = 0x99;
    trap(0x0588, 0, 0);
    EXPECT_EQ(cpu.reg(Z80::REG_A), 0x01);
    EXPECT_EQ(cpu.reg(Z80::REG_F) & 0x01, 0x01);
}

TEST_F(TapeHookTest, TrapAddressInRamRunsTheRamByte) {
    memory->bank_state = 0;
    memory->rebuild_pages();
    load(0x04D8, {0x3E, 0x05});  // LD A,5
    trap(0x04D8, 0, 0);
    EXPECT_EQ(cpu.reg(Z80::REG_A), 0x05);
    EXPECT_EQ(cpu.pc, 0x04DA);
}

// Only the five entry points are trapped: ROM code beside them, and everywhere else in the ROM,
// runs from the ROM image as it stands.
TEST_F(TapeHookTest, RomCodeBesideTheTrapsRunsNormally) {
    for (uint16_t address : {0x0000, 0x00FF, 0x0400, 0x0435, 0x0437, 0x04D7, 0x04F9, 0x0587, 0x0589, 0x07FF, 0x0800}) {
        memory->rom_image[address] = 0x3E;  // LD A,n
        memory->rom_image[address + 1] = static_cast<uint8_t>(address);
        trap(address, 0, 0);
        EXPECT_EQ(cpu.reg(Z80::REG_A), static_cast<uint8_t>(address)) << address;
        EXPECT_EQ(cpu.pc, address + 2) << address;
    }
}

// ED F0 n and ED F4 n with no tape: n 1 to 10 call the recorder and fail, with or without the
// return; any other n does nothing.
TEST_F(TapeHookTest, RecorderCallsFailWithoutATape) {
    memory->bank_state = 0;
    memory->rebuild_pages();
    struct Prefix {
        uint8_t op;
        bool returns[11];
    };
    const Prefix prefixes[] = {
        {0xF0, {false, true, true, true, true, true, false, false, false, false, false}},
        {0xF4, {false, true, true, true, true, true, true, true, true, true, true}},
    };
    for (const Prefix& prefix : prefixes) {
        for (int n = 0; n < 256; ++n) {
            load_code({0xED, prefix.op, static_cast<uint8_t>(n)});
            cpu.pc = code_start;
            cpu.sp = stack_top;
            cpu.set_reg(Z80::REG_A, 0x2A);
            cpu.set_reg(Z80::REG_F, 0xFF);
            cpu.set_bc(0x0010);
            cpu.set_hl(0x4000);
            EXPECT_EQ(step(), 8);
            const bool called = n >= 1 && n <= 10;
            const bool returns = called && prefix.returns[n];
            SCOPED_TRACE(testing::Message() << "ED " << std::hex << int{prefix.op} << " " << n);
            EXPECT_EQ(cpu.reg(Z80::REG_A), called ? 0x01 : 0x2A);
            EXPECT_EQ(cpu.reg(Z80::REG_F), called ? 0xED : 0xFF);
            EXPECT_EQ(cpu.pc, returns ? return_address : code_start + 3);
        }
    }
}

TEST_F(TapeHookTest, DirectModeCallLoadsAtHlForBc) {
    memory->bank_state = 0;
    memory->rebuild_pages();
    insert_tape({0x11, 0x22, 0x33});
    load_code({0xED, 0xF4, 0x01, 0xED, 0xF4, 0x06});  // read header, read data (each with RET)
    cpu.set_bc(128);
    cpu.set_hl(0x5000);
    step();
    EXPECT_EQ(cpu.reg(Z80::REG_A), 0x00);
    EXPECT_EQ(ram(0x5000), 0x01);
    cpu.pc = code_start + 3;
    cpu.sp = stack_top;
    cpu.set_bc(3);
    cpu.set_hl(0x6000);
    step();
    EXPECT_EQ(cpu.reg(Z80::REG_A), 0x00);
    EXPECT_EQ(ram(0x6001), 0x22);
    EXPECT_EQ(cpu.pc, return_address);
}

}  // namespace
