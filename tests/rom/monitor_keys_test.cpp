// The monitor's own keyboard handling under the emulator's built-in key rules: each key of
// the legend that a host key reaches types what the legend says, and the editing keys edit.
#include "monitor_fixture.h"
#include "tests/support/case_name.h"

namespace monitor_test {
namespace {

constexpr uint8_t VK_BACKSPACE = 0x08, VK_LEFT = 0x25, VK_UP = 0x26, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_F8 = 0x77,
                  VK_F9 = 0x78;

// One key press and the display code it must leave on the screen. The name is a std::string
// because the letter and digit names are put together at run time, and a pointer into such a
// temporary would dangle.
struct LegendCase {
    std::string name;
    uint8_t vk;
    uint8_t shift_vk;  // 0: pressed alone
    uint8_t display_code;
    friend void PrintTo(const LegendCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<LegendCase> legend_cases() {
    std::vector<LegendCase> cases;
    // The host code and the display code advance together: i = 25 gives 'Z' (5A) and display code
    // 1A.
    for (int i = 0; i < 26; ++i) {
        const char letter = static_cast<char>('A' + i);
        cases.push_back({std::string("Letter") + letter, static_cast<uint8_t>(letter), 0, static_cast<uint8_t>(0x01 + i)});
    }
    for (int i = 0; i < 10; ++i) {
        cases.push_back({"Digit" + std::to_string(i), static_cast<uint8_t>('0' + i), 0, static_cast<uint8_t>(0x20 + i)});
    }
    // Two different shifts appear here. The left one selects a key's extra symbol, so H gives 2A;
    // the right one is the machine's SHIFT, so A goes from 01 to 81.
    const std::vector<LegendCase> others = {
        {"Colon", 0xBA, 0, 0x4F},
        {"SemicolonFromTheEqualsKey", 0xBB, 0, 0x2C},
        {"LeftBracket", 0xDB, 0, 0x52},
        {"RightBracket", 0xDD, 0, 0x54},
        {"AtFromTheBackquoteKey", 0xC0, 0, 0x55},
        {"AtFromTheSlashKey", 0xBF, 0, 0x55},
        {"FullStop", 0xBE, 0, 0x2E},
        {"Comma", 0xBC, 0, 0x2F},
        {"Space", 0x20, 0, 0x00},
        {"SpaceFromTheMinusKey", 0xBD, 0, 0x00},
        {"MinusFromF8", VK_F8, 0, 0x2A},
        {"MinusFromShiftH", 'H', VK_LEFT_SHIFT, 0x2A},
        {"CaretFromTheQuoteKey", 0xDE, 0, 0xBE},
        {"QuestionMark", 0xE2, 0, 0x49},
        {"SlashFromShiftK", 'K', VK_LEFT_SHIFT, 0x2D},
        {"BackslashFromShiftJ", 'J', VK_LEFT_SHIFT, 0x59},
        {"ShiftedLetterIsLowerCaseA", 'A', VK_RIGHT_SHIFT, 0x81},
        {"ShiftedLetterIsLowerCaseZ", 'Z', VK_RIGHT_SHIFT, 0x9A},
        {"ShiftedDigitIsItsSymbol", '1', VK_RIGHT_SHIFT, 0x61},
    };
    cases.insert(cases.end(), others.begin(), others.end());
    return cases;
}

class LegendTest : public MonitorTest, public ::testing::WithParamInterface<LegendCase> {};

// The key typed at the prompt shows after the *.
TEST_P(LegendTest, TypesWhatTheLegendSays) {
    KeyScript keys;
    // An unshifted case must go through key(), since shifted() would write down and up events for
    // key code 00.
    if (GetParam().shift_vk == 0) {
        keys.key(GetParam().vk);
    } else {
        keys.shifted(GetParam().vk, GetParam().shift_vk);
    }
    MonitorRun run = this->run(keys.next_frame() + 5, keys);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // Stops the test before codes[1] is read from a screen that was not printed.
    ASSERT_EQ(run.screen.codes.size(), 25u);
    EXPECT_EQ(hex_byte(run.screen.codes[1][0]), "6B");  // the prompt
    // Compares raw codes rather than line(), which turns codes such as 81 into '~' and drops
    // blanks at the end.
    EXPECT_EQ(hex_byte(run.screen.codes[1][1]), hex_byte(GetParam().display_code));
}

INSTANTIATE_TEST_SUITE_P(Keys, LegendTest, ::testing::ValuesIn(legend_cases()), CaseName());

// Holds its KeyScript by value: the chained calls return a reference to a temporary, which is
// copied here before it is destroyed.
struct EditCase {
    const char* name;
    KeyScript keys;
    std::string screen;  // from the banner's row on
    friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

const std::string banner = "** PELLANVORTIX MONITOR **\n";

// A dump command in the first row after the prompt and a jump in the second; `blanks` pad the
// second row to its last cell or short of it.
std::string two_commands(size_t blanks) {
    return "D1200 1207" + std::string(29, ' ') + "J0000" + std::string(blanks, ' ');
}
const std::string dump_of_1200 = "1200 00 00 00 00 00 00 00 00 ........\n";

std::vector<EditCase> edit_cases() {
    return {
        {"DeleteTakesTheCharacterLeftOfTheCursor", KeyScript().type("ABC").key(VK_DELETE), banner + "*AB\n"},
        {"BackspaceDeletesToo", KeyScript().type("ABC").key(VK_BACKSPACE), banner + "*AB\n"},
        {"DeleteInsideALinePullsTheRestLeft", KeyScript().type("ABXC").key(VK_LEFT).key(VK_DELETE), banner + "*ABC\n"},
        {"InsertOpensABlankAtTheCursor", KeyScript().type("AC").key(VK_LEFT).key(VK_INSERT).type("B"),
         banner + "*ABC\n"},
        {"InsertInALinesFirstRowMovesItsLastCharacterIntoTheSecond",
         KeyScript().type("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789XYZ12").key(VK_UP).key(VK_INSERT),
         banner + "*A BCDEFGHIJKLMNOPQRSTUVWXYZ0123456789XY\nZ12\n"},
        {"CursorLeftThenTypingOverwrites", KeyScript().type("AXC").key(VK_LEFT).key(VK_LEFT).type("B"),
         banner + "*ABC\n"},
        {"HomeGoesToTheTopLeft", KeyScript().key(VK_F9).type("Z"), "Z* PELLANVORTIX MONITOR **\n*\n"},
        {"ClearEmptiesTheScreen", KeyScript().shifted(VK_F9).type("Q"), "Q\n"},
        {"ShiftBreakGivesANewPrompt", KeyScript().type("D12").shift_break(), banner + "*D12\n*\n"},
        {"LineWrappedIntoTheNextRowIsTakenWhole",
         KeyScript().type(std::string("D") + std::string(38, ' ') + "1200 1200\n"),
         banner + "*D\n1200 1200\n" + dump_of_1200 + "*\n"},
        // The line is taken from its first row whether or not the second is full; only its
        // first command runs.
        {"LineOneCellShortOfTwoRowsIsTakenWhole", KeyScript().type(two_commands(33) + "X\n"),
         banner + "*D1200 1207\nJ0000" + std::string(33, ' ') + "X\n" + dump_of_1200 + "*\n"},
        {"LineFillingBothRowsIsTakenWhole", KeyScript().type(two_commands(34) + "X\n"),
         banner + "*D1200 1207\nJ0000" + std::string(34, ' ') + "X\n" + dump_of_1200 + "*\n"},
        // A line has two rows at most: typing on at its last cell stays there.
        {"TypingPastTwoRowsOverwritesTheLastCell", KeyScript().type(two_commands(34) + "XY\n"),
         banner + "*D1200 1207\nJ0000" + std::string(34, ' ') + "Y\n" + dump_of_1200 + "*\n"},
    };
}

class EditTest : public MonitorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditTest, EditsTheScreen) {
    // The script's length sets the run's length: the wrapped line's 49 keys at 6 frames each,
    // starting at frame 60, end at 354, so that case runs 384 frames.
    MonitorRun run = this->run(GetParam().keys.next_frame() + 30, GetParam().keys);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.screen.all(), GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(Keys, EditTest, ::testing::ValuesIn(edit_cases()), CaseName());

// On the bottom row the line's second row scrolls in; the line goes up with the screen and is
// still taken whole.
TEST_F(MonitorTest, LineOfTwoRowsTypedOnTheBottomRowIsTakenWhole) {
    KeyScript keys;
    keys.type("D1200 12BF\n").wait(120).type(two_commands(34) + "X\n");
    MonitorRun run = this->run(keys.next_frame() + 30, keys);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.screen.line(20), "12B8 00 00 00 00 00 00 00 00 ........");
    EXPECT_EQ(run.screen.line(21), "*D1200 1207");
    EXPECT_EQ(run.screen.line(22), "J0000" + std::string(34, ' ') + "X");
    EXPECT_EQ(run.screen.line(23), "1200 00 00 00 00 00 00 00 00 ........");
    EXPECT_EQ(run.screen.line(24), "*");
}

// A key held for a second types once at once, then again after about half a second and
// about ten times a second after that.
TEST_F(MonitorTest, HeldKeyRepeats) {
    KeyScript keys;
    keys.type("\n");  // a fresh prompt line
    // KeyScript releases each key after 3 frames, so the long press is written by hand in the same
    // form. Return takes frames 60 to 66; A (41) then goes down at 66 and up at 126.
    const std::string held = std::to_string(keys.next_frame()) + " down 41\n" +
                             std::to_string(keys.next_frame() + 60) + " up 41\n";
    directory.write("held.txt", keys.text() + held);
    // Calls the runner directly because run() takes its events only from a KeyScript.
    ProgramRun ran = run_program(RUNNER_PATH,
                                 {"--dir", directory.path.string(), "--frames", std::to_string(keys.next_frame() + 70),
                                  "--keys", directory.file("held.txt"), "--text"},
                                 directory.file("out.txt"), directory.file("err.txt"));
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    const std::string line = parse_screen(ran.out).line(2);
    // Also guarantees at least two characters, so the subtraction below cannot wrap around.
    ASSERT_EQ(line.substr(0, 2), "*A");
    // Counts every A, the first included, by leaving out the prompt. At 60 frames a second, one at
    // once, one after 30 frames and one every 6 after that make about six or seven; the bounds
    // leave room for timing.
    const size_t repeats = line.size() - 1;
    EXPECT_GE(repeats, 5u) << line;
    EXPECT_LE(repeats, 8u) << line;
}

}  // namespace
}  // namespace monitor_test
