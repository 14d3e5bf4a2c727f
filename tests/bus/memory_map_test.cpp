/*
 * Checks which memory the processor sees as bank ports are written. Most of it is table driven: a
 * case lists port writes, memory writes and expected reads, and one loop plays them in order on a
 * freshly reset MEMORY. Later tests cover word accesses that wrap from 0xFFFF to 0 and the waits
 * reported for the monitor ROM. RAM hidden under a mapped area is checked by unmapping that area
 * or by reading the ram array directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_fixture.h"

namespace {

constexpr uint32_t status_after_reset = 0x7E;  // E008 with the I/O block mapped

struct Step {
    enum Kind { out, write, expect } kind;
    uint32_t address;  // memory address, or the port for `out`
    uint32_t value;    // the value written, or the value expected
};

// The value defaults to 0x00 because bank ports ignore it; one case passes 0xFF to prove that.
Step Out(uint32_t port, uint32_t value = 0x00) { return {Step::out, port, value}; }
Step Write(uint32_t address, uint32_t value) { return {Step::write, address, value}; }
Step Expect(uint32_t address, uint32_t value) { return {Step::expect, address, value}; }

struct BankCase {
    std::string name;
    std::vector<Step> steps;
    friend void PrintTo(const BankCase& c, std::ostream* os) { *os << c.name; }
};

// Port 0xE0 puts RAM at 0 and 0xE2 the ROM; 0xE1 puts RAM in the video and I/O area and 0xE3 maps
// that area again; 0xE4 maps both; 0xE5 saves the state and 0xE6 restores it. In
// SavedStateRestoresRomAndVideoTogether, 0x11 goes to video RAM, the state is saved, and after
// 0xE0 and 0xE1 address 0xD000 shows plain RAM, 0x00. After 0xE6 the 0x11 is back. The 0x71
// expected at 0xD800 elsewhere is the colour that reset() fills in.
const std::vector<BankCase> bank_cases = {
    {"RomAtZeroAfterResetWritesLost",
     {Expect(0x0000, rom_pattern_byte(0)), Expect(0x0FFF, rom_pattern_byte(0xFFF)), Write(0x0000, 0x55),
      Expect(0x0000, rom_pattern_byte(0)), Out(0xE0), Expect(0x0000, 0x00), Expect(0x0FFF, 0x00)}},
    {"RamUnderRomKeptAcrossSwitches",
     {Out(0xE0), Write(0x0000, 0x55), Write(0x0FFF, 0x66), Out(0xE2), Expect(0x0000, rom_pattern_byte(0)),
      Expect(0x0FFF, rom_pattern_byte(0xFFF)), Write(0x0000, 0x77), Out(0xE0), Expect(0x0000, 0x55),
      Expect(0x0FFF, 0x66)}},
    {"RomEndsAt0FFF", {Write(0x1000, 0x12), Expect(0x1000, 0x12)}},
    {"SavedStateRestoresRomAndVideoTogether",
     {Write(0xD000, 0x11), Out(0xE5), Out(0xE0), Out(0xE1), Expect(0x0000, 0x00), Expect(0xD000, 0x00),
      Expect(0xE008, 0x00), Out(0xE6), Expect(0x0000, rom_pattern_byte(0)), Expect(0xD000, 0x11),
      Expect(0xE008, status_after_reset)}},
    {"RestoreWithoutSaveGivesPowerOnState",
     {Out(0xE0), Out(0xE1), Out(0xE6), Expect(0x0000, rom_pattern_byte(0)), Expect(0xE008, status_after_reset)}},
    {"SaveDoesNotSwitchAndRestoresWhatWasSaved",
     {Out(0xE0), Out(0xE5), Expect(0x0000, 0x00), Out(0xE2), Expect(0x0000, rom_pattern_byte(0)), Out(0xE6),
      Expect(0x0000, 0x00), Expect(0xE008, status_after_reset)}},
    {"E4MapsRomAndVideo",
     {Out(0xE0), Out(0xE1), Out(0xE4), Expect(0x0000, rom_pattern_byte(0)), Expect(0xE008, status_after_reset)}},
    {"E1AndE3SwitchOnlyVideo",
     {Out(0xE1), Expect(0x0000, rom_pattern_byte(0)), Expect(0xE008, 0x00), Out(0xE3),
      Expect(0xE008, status_after_reset)}},
    {"PlainRamAtD000IndependentOfVideoRam",
     {Write(0xD000, 0x11), Out(0xE1), Expect(0xD000, 0x00), Write(0xD000, 0x22), Write(0xD800, 0x33), Out(0xE3),
      Expect(0xD000, 0x11), Expect(0xD800, 0x71), Out(0xE1), Expect(0xD000, 0x22), Expect(0xD800, 0x33)}},
    {"RamUnderIoBlockKeptAndNeverWritten",
     {Out(0xE1), Write(0xE008, 0x33), Write(0xFFFF, 0x44), Out(0xE3), Write(0xFFFF, 0x99), Write(0xE00A, 0x55),
      Out(0xE1), Expect(0xE008, 0x33), Expect(0xFFFF, 0x44), Expect(0xE00A, 0x00)}},
    {"BankPortsLookOnlyAtLowByte", {Out(0x12E0, 0xFF), Expect(0x0000, 0x00), Out(0xFFE2), Expect(0x0000, rom_pattern_byte(0))}},
    {"OtherPortsLeaveBanksAlone",
     {Out(0xE7), Out(0xDF), Out(0x04), Expect(0x0000, rom_pattern_byte(0)), Expect(0xE008, status_after_reset)}},
};

using BankSwitching = MemoryCaseTest<BankCase>;

TEST_P(BankSwitching, SeesWhatTheBanksMap) {
    const std::vector<Step>& steps = GetParam().steps;
    // Steps share one memory and build on each other, so their order matters. A failed expectation
    // does not stop the loop, and the printed step index tells which one it was.
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        switch (step.kind) {
        // Calls write_port8 directly, since the fixture's out() would drop the step's value.
        case Step::out: memory->write_port8(step.address, step.value); break;
        case Step::write: memory->write_memory8(step.address, step.value); break;
        case Step::expect:
            EXPECT_EQ(memory->read_memory8(step.address), step.value)
                << "step " << i << " at " << std::hex << step.address;
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sequences, BankSwitching, ::testing::ValuesIn(bank_cases), CaseName());

struct WordCase {
    std::string name;
    std::vector<uint32_t> ports;
    uint32_t expected;
    friend void PrintTo(const WordCase& c, std::ostream* os) { *os << c.name; }
};

using WordReadAtFFFF = MemoryCaseTest<WordCase>;

// The second byte comes from address 0 through the current map, not from a fixed array. ROM byte 0
// is 0x01, so RomBehindZero reads 0x0112, RamBothEnds 0x3412, and IoBlockAtFFFF 0x01FF, as the
// unused I/O address gives 0xFF.
TEST_P(WordReadAtFFFF, TakesHighByteFromZero) {
    // Stored straight into the array, because after the fixture's reset writes to these two
    // addresses would not reach RAM.
    memory->ram[0xFFFF] = 0x12;
    memory->ram[0x0000] = 0x34;
    for (uint32_t port : GetParam().ports) out(port);
    EXPECT_EQ(memory->read_memory16(0xFFFF), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Banks, WordReadAtFFFF,
                         ::testing::Values(WordCase{"RomBehindZero", {0xE1}, uint32_t{rom_pattern_byte(0)} << 8 | 0x12},
                                           WordCase{"RamBothEnds", {0xE1, 0xE0}, 0x3412},
                                           WordCase{"IoBlockAtFFFF", {}, uint32_t{rom_pattern_byte(0)} << 8 | 0xFF}),
                         CaseName());

TEST_F(MemoryTest, WordWriteAtFFFFWrapsToZero) {
    // Both ends must be RAM, or one half of the word would be lost.
    out(0xE1);
    out(0xE0);
    memory->write_memory16(0xFFFF, 0xABCD);
    EXPECT_EQ(memory->ram[0xFFFF], 0xCD);
    EXPECT_EQ(memory->ram[0x0000], 0xAB);
}

struct WaitCase {
    std::string name;
    bool rom_mapped;
    uint32_t address;
    bool word;
    int32_t expected_wait;
    friend void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }
};

using WaitForms = MemoryCaseTest<WaitCase>;

// A byte access in the mapped ROM costs 1 and a word 2. The word at 0x0FFF counts 2 although its
// second byte lies at 0x1000, above the ROM. Address 0x10000 wraps to 0 and so costs 1.
TEST_P(WaitForms, CountTheMonitorRom) {
    const WaitCase& test = GetParam();
    if (!test.rom_mapped) out(0xE0);
    int32_t wait = -1;
    uint32_t value = test.word ? memory->read_memory16_wait(test.address, wait)
                               : memory->read_memory8_wait(test.address, wait);
    EXPECT_EQ(wait, test.expected_wait);
    // The wait form must return the same value as the plain read, so adding the count changes
    // nothing else.
    EXPECT_EQ(value, test.word ? memory->read_memory16(test.address) : memory->read_memory8(test.address));

    // Back to -1, so that a write form that stored no wait could not pass on the read's result.
    // Writes to the ROM cost the same even though the data is lost.
    wait = -1;
    if (test.word) {
        memory->write_memory16_wait(test.address, 0x1234, wait);
    } else {
        memory->write_memory8_wait(test.address, 0x12, wait);
    }
    EXPECT_EQ(wait, test.expected_wait);
}

INSTANTIATE_TEST_SUITE_P(Addresses, WaitForms,
                         ::testing::Values(WaitCase{"ByteInRom", true, 0x0FFF, false, 1},
                                           WaitCase{"WordInRom", true, 0x0FFF, true, 2},
                                           WaitCase{"ByteAboveRom", true, 0x1000, false, 0},
                                           WaitCase{"AddressTakenModulo64K", true, 0x10000, false, 1},
                                           WaitCase{"ByteRamAtZero", false, 0x0000, false, 0},
                                           WaitCase{"WordRamAtZero", false, 0x0000, true, 0}),
                         CaseName());

TEST_F(MemoryTest, WaitFormsStillWrite) {
    // Puts RAM at address 0 as well, though both targets lie above the ROM's end at 0x0FFF. The
    // word is stored low byte first: 0xEF, then 0xBE.
    out(0xE0);
    int32_t wait = -1;
    memory->write_memory16_wait(0x2000, 0xBEEF, wait);
    memory->write_memory8_wait(0x3000, 0x42, wait);
    EXPECT_EQ(memory->ram[0x2000], 0xEF);
    EXPECT_EQ(memory->ram[0x2001], 0xBE);
    EXPECT_EQ(memory->ram[0x3000], 0x42);
}

}  // namespace
