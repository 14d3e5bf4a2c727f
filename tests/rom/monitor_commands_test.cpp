// The monitor's commands typed at the prompt, each a user's whole story through the runner.
#include "monitor_fixture.h"
#include "tests/support/case_name.h"

namespace monitor_test {
namespace {

// The two lines a test puts into memory with M before it looks: 1200 3E 41, then Shift+Break.
KeyScript with_two_bytes_at_1200() {
    KeyScript keys;
    keys.type("M1200\n").wait(10).type("3E\n").wait(10).type("41\n").wait(10).shift_break().wait(10);
    return keys;
}

// The runner's --type holds each key 3 frames and leaves 3 frames before the next: every one
// of a long line arrives, once.
TEST_F(MonitorTest, TextTypedAtTheRunnersRateArrivesWhole) {
    const std::string text = "D1200 1207 QUICK BROWN FOX 0123456789";
    ProgramRun ran = run_program(RUNNER_PATH,
                                 {"--dir", directory.path.string(), "--frames", "400", "--type", text + "\\n", "--text"},
                                 directory.file("out.txt"), directory.file("err.txt"));
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    const Screen screen = parse_screen(ran.out);
    EXPECT_EQ(screen.line(1), "*" + text);
    EXPECT_EQ(screen.line(2), "1200 00 00 00 00 00 00 00 00 ........");
    EXPECT_EQ(screen.line(3), "*");
}

TEST_F(MonitorTest, ModifyShowsEachByteAndTakesNewOnes) {
    KeyScript keys = with_two_bytes_at_1200();
    MonitorRun run = this->run(keys.next_frame() + 10, keys, {}, 0x1200, 3);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.memory, (std::vector<uint8_t>{0x3E, 0x41, 0x00}));
    EXPECT_EQ(run.screen.line(1), "*M1200");
    EXPECT_EQ(run.screen.line(2), "1200 00 3E");
    EXPECT_EQ(run.screen.line(3), "1201 00 41");
    EXPECT_EQ(run.screen.line(4), "1202 00");  // Shift+Break ended it here
    EXPECT_EQ(run.screen.line(5), "*");
}

TEST_F(MonitorTest, ModifyKeepsAByteOnReturnAndAsksAgainAfterNoHex) {
    KeyScript keys;
    keys.type("M1200\n").wait(10).type("\n").wait(10).type("XY\n").wait(10).type("7F\n").wait(10).shift_break();
    MonitorRun run = this->run(keys.next_frame() + 10, keys, {}, 0x1200, 2);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.memory, (std::vector<uint8_t>{0x00, 0x7F}));
    EXPECT_EQ(run.screen.line(2), "1200 00");
    EXPECT_EQ(run.screen.line(3), "1201 00 XY");
    EXPECT_EQ(run.screen.line(4), "1201 00 7F");
}

TEST_F(MonitorTest, DumpShowsEightBytesALineInHexAndAsCharacters) {
    KeyScript keys = with_two_bytes_at_1200();
    keys.type("D1200 1240\n");
    MonitorRun run = this->run(keys.next_frame() + 60, keys);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string screen = run.screen.all();
    EXPECT_NE(screen.find("*D1200 1240\n"
                          "1200 3E 41 00 00 00 00 00 00 >A......\n"
                          "1208 00 00 00 00 00 00 00 00 ........\n"),
              std::string::npos)
        << screen;
    // Lines up to the one holding 1240, then the prompt.
    EXPECT_NE(screen.find("1238 00 00 00 00 00 00 00 00 ........\n"
                          "1240 00 00 00 00 00 00 00 00 ........\n"
                          "*\n"),
              std::string::npos)
        << screen;
}

// Output past the bottom row scrolls the screen up: the banner and the command go, the last
// lines and the prompt stay at the bottom.
TEST_F(MonitorTest, OutputPastTheBottomRowScrolls) {
    KeyScript keys;
    keys.type("D1200 12BF\n");
    MonitorRun run = this->run(keys.next_frame() + 120, keys);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.screen.line(0), "1200 00 00 00 00 00 00 00 00 ........");
    EXPECT_EQ(run.screen.line(23), "12B8 00 00 00 00 00 00 00 00 ........");
    EXPECT_EQ(run.screen.line(24), "*");
}

struct LineCase {
    const char* name;
    std::string typed;
    std::string expected;  // what the screen shows from the command's line on
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class CommandLineTest : public MonitorTest, public ::testing::WithParamInterface<LineCase> {};

// A command takes its arguments and ignores what follows them; a line it cannot use gives
// a message or a new prompt.
TEST_P(CommandLineTest, ShowsWhatTheCommandSays) {
    KeyScript keys;
    keys.type(GetParam().typed);
    MonitorRun run = this->run(keys.next_frame() + 30, keys);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::string screen = run.screen.all();
    screen = screen.substr(screen.find('\n') + 1);  // past the banner
    EXPECT_EQ(screen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(
        LineCase{"DumpWithoutBlanks", "D12001200\n", "*D12001200\n1200 00 00 00 00 00 00 00 00 ........\n*\n"},
        LineCase{"TextAfterTheArguments", "D1200 1200 TRAILING WORDS\n",
                 "*D1200 1200 TRAILING WORDS\n1200 00 00 00 00 00 00 00 00 ........\n*\n"},
        LineCase{"BadNumber", "D12G0 1300\n", "*D12G0 1300\nFOUR HEX DIGITS, PLEASE\n*\n"},
        LineCase{"UnknownCommand", "Q\n", "*Q\nUNKNOWN COMMAND\n*\n"},
        LineCase{"EmptyLine", "\n", "*\n*\n"},
        LineCase{"BlanksBeforeTheCommand", "  D1200 1200\n", "*  D1200 1200\n1200 00 00 00 00 00 00 00 00 ........\n*\n"},
        LineCase{"KeyClickToggles", "B\nB\n", "*B\nKEY CLICK ON\n*B\nKEY CLICK OFF\n*\n"},
        LineCase{"VerifyWithNothingSaved", "V\n", "*V\nVERIFY ERROR: NOTHING SAVED OR LOADED\n*\n"},
        LineCase{"LoadWithoutATape", "L\n", "*L\nREAD ERROR: NO TAPE OR NO SUCH FILE\n*\n"},
        LineCase{"SaveWithTheEndBeforeTheStart", "S2000 1000 2000\n", "*S2000 1000 2000\nTHE END IS BEFORE THE START\n*\n"},
        LineCase{"SaveOfAllMemory", "S0000 FFFF 0000\n", "*S0000 FFFF 0000\nTOO LONG: AT MOST FFFF BYTES\n*\n"},
        LineCase{"DumpWithTheEndBeforeTheStart", "D1208 1200\n", "*D1208 1200\nTHE END IS BEFORE THE START\n*\n"}),
    CaseName());

// A Shift+Break held as long as a person holds it stops the dump, and the next line is typed
// at the one prompt that follows.
TEST_F(MonitorTest, ShiftBreakThatStopsADumpEndsNothingElse) {
    KeyScript keys;
    keys.type("D0000 FFFF\n").wait(30).chord({VK_RIGHT_SHIFT}, VK_ESCAPE, 20).wait(10).type("B\n");
    MonitorRun run = this->run(keys.next_frame() + 30, keys);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string screen = run.screen.all();
    EXPECT_EQ(run.screen.line(22), "*B") << screen;
    EXPECT_EQ(run.screen.line(23), "KEY CLICK ON") << screen;
    EXPECT_EQ(run.screen.line(24), "*") << screen;
    EXPECT_NE(run.screen.line(21), "*") << screen;  // a dump line before it, not a second prompt
}

// The command is taken from the line under the cursor when Return is pressed: here the
// cursor goes back up to the B typed before, and B runs again.
TEST_F(MonitorTest, ReturnOnAnEarlierLineRunsItsCommandAgain) {
    constexpr uint8_t vk_up = 0x26;
    KeyScript keys;
    keys.type("B\n").wait(30).key(vk_up).key(vk_up).key(VK_RETURN);
    MonitorRun run = this->run(keys.next_frame() + 30, keys);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.screen.line(1), "*B");
    EXPECT_EQ(run.screen.line(2), "KEY CLICK OFF");
    EXPECT_EQ(run.screen.line(3), "*");
}

// J runs the code at its address: here a RET typed into 1300 with M, which returns to the
// prompt.
TEST_F(MonitorTest, JumpRunsTheCodeThereAndItsReturnGivesThePrompt) {
    KeyScript keys;
    keys.type("M1300\n").wait(10).type("C9\n").wait(10).shift_break().wait(10).type("J1300\n").wait(10).type("V\n");
    MonitorRun run = this->run(keys.next_frame() + 30, keys);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.screen.line(4), "*J1300");
    EXPECT_EQ(run.screen.line(5), "*V");
    EXPECT_EQ(run.screen.line(6), "VERIFY ERROR: NOTHING SAVED OR LOADED");
}

// # maps RAM over the monitor before it runs what RAM holds at 0000.
TEST_F(MonitorTest, HashMapsRamAtZero) {
    KeyScript keys;
    keys.shifted('3').type("\n");  // # is SHIFT and 3
    MonitorRun run = this->run(keys.next_frame() + 10, keys, {}, 0x0000, 3);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.memory, (std::vector<uint8_t>{0x00, 0x00, 0x00}));  // RAM, not the ROM's JP
}

}  // namespace
}  // namespace monitor_test
