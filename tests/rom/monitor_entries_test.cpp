// A program (programs/entries.asm) calls each public entry of the monitor and leaves what
// each answered in memory; the table below says what the documented results are.
#include "monitor_fixture.h"
#include "tests/support/case_name.h"

namespace monitor_test {
namespace {

constexpr uint32_t results = 0x3000;

struct EntryCase {
    const char* name;
    uint32_t offset;                 // into the results
    std::vector<uint8_t> expected;   // for the clock: the lowest value accepted ...
    std::vector<uint8_t> highest{};  // ... and the highest, when it may have moved on
    friend void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }
};

// The program's run, shared by the cases run in one process; it lasts about ten seconds of
// emulated time.
class EntriesTest : public MonitorTest, public ::testing::WithParamInterface<EntryCase> {
protected:
    static void SetUpTestSuite() { outcome = new MonitorRun; }
    static void TearDownTestSuite() {
        delete outcome;
        outcome = nullptr;
    }
    void SetUp() override {
        MonitorTest::SetUp();
        if (!outcome->memory.empty()) return;
        directory.write("entries.mzt", tape_record("ENTRIES", 0x1200, 0x1200, program("entries")));
        KeyScript keys;
        keys.type("L\n").at(420).key('Q').at(450).key('W').at(480).type("HI THERE\n").wait(20).shift_break();
        keys.wait(10).chord({VK_ESCAPE}, 'Q').wait(10).chord({VK_RIGHT_SHIFT}, 'Q').wait(10);
        keys.chord({VK_RIGHT_SHIFT, VK_ESCAPE}, 'Q');
        *outcome = run(keys.next_frame() + 60, keys, {"--load", directory.file("entries.mzt")}, results, 0x80);
        ASSERT_EQ(outcome->exit_code, 0) << outcome->err;
        ASSERT_EQ(outcome->memory.size(), 0x80u);
    }
    static MonitorRun* outcome;
};

MonitorRun* EntriesTest::outcome = nullptr;

TEST_P(EntriesTest, AnswersAsDocumented) {
    const EntryCase& c = GetParam();
    const std::vector<uint8_t>& memory = outcome->memory;
    ASSERT_LE(c.offset + c.expected.size(), memory.size());
    std::vector<uint8_t> got(memory.begin() + c.offset, memory.begin() + c.offset + c.expected.size());
    if (c.highest.empty()) {
        EXPECT_EQ(got, c.expected);
    } else {
        EXPECT_GE(got, c.expected);
        EXPECT_LE(got, c.highest);
    }
}

std::vector<uint8_t> word(uint16_t value) { return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)}; }
std::vector<uint8_t> text(const std::string& s) { return {s.begin(), s.end()}; }

// The clock's results are the half-day byte and then the seconds, high byte first, so that
// they compare as numbers.
INSTANTIATE_TEST_SUITE_P(
    Entries, EntriesTest,
    ::testing::Values(
        EntryCase{"TabToColumnTen", 0, word(0xD00A)},
        EntryCase{"NewlineOnlyWhenNeededThenNewline", 2, word(0xD050)},
        EntryCase{"RawMessageShowsControlCodesAsSymbols", 34, {0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6}},
        EntryCase{"DisplayControlHomeDownRight", 4, word(0xD029)},
        EntryCase{"NibbleToHexDigit", 6, text("BF")},
        EntryCase{"HexDigitToValue", 8, {0x0C, 0}},
        EntryCase{"NotAHexDigit", 10, {1}},
        EntryCase{"FourHexDigits", 11, {0xAB, 0x12, 0}},
        EntryCase{"FourHexDigitsWithABadOne", 14, {1}},
        EntryCase{"TwoHexDigits", 15, {0x7F}},
        EntryCase{"CharacterToDisplayCode", 16, {0x01, 0x81}},
        EntryCase{"DisplayCodeToCharacter", 18, {'A', 0x11, ' '}},
        EntryCase{"VerticalBlankWaitEndsInTheBlank", 21, {0x00}, {0x7F}},
        EntryCase{"BreakNotPressed", 22, {0}},
        EntryCase{"BreakAloneIsNotShiftBreak", 40, {0}},
        EntryCase{"ShiftAloneIsNotShiftBreak", 41, {0}},
        EntryCase{"ShiftAndBreakHeld", 42, {1}},
        EntryCase{"MorningTurnsIntoAfternoon", 23, {1, 0, 0}, {1, 0, 1}},
        EntryCase{"ClockCountsOn", 26, {1, 0x03, 0xE9}, {1, 0x03, 0xEA}},
        EntryCase{"MelodyPlaysToItsEnd", 29, {0}},
        EntryCase{"MelodyEndsAfterAnOctaveSign", 33, {0}},
        EntryCase{"GetKeyAnswersTheKeyHeld", 30, {'Q'}},
        EntryCase{"WaitKeyAnswersTheNextKey", 31, {'W'}},
        EntryCase{"ProgramRanToItsEnd", 32, {0x5A}},
        EntryCase{"GetLineStoresTheLineWithItsReturn", 0x40, text("HI THERE\r")},
        EntryCase{"GetLineEndsOnShiftBreak", 0x60, {0x1B, 0x0D}}),
    CaseName());

}  // namespace
}  // namespace monitor_test
