// Every way a program can end gives back a prompt that works: JP 0000, JP 00AD with the
// stack it was started with, a plain RET, and JP 0000 after filling all RAM with HALT.
#include "monitor_fixture.h"
#include "tests/support/case_name.h"

namespace monitor_test {
namespace {

struct EndingCase {
    const char* name;
    uint8_t ending;            // the last byte of endings.asm
    bool screen_kept;          // the program's message is still on the screen
    friend void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }
};

class EndingTest : public MonitorTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingTest, MonitorTakesCommandsAgain) {
    std::vector<uint8_t> code = program("endings");
    ASSERT_FALSE(code.empty());
    code.back() = GetParam().ending;
    directory.write("ending.mzt", tape_record("ENDING", 0x1200, 0x1200, code));
    KeyScript keys;
    keys.type("L\n").wait(60).type("B\n");
    MonitorRun run = this->run(keys.next_frame() + 30, keys, {"--load", directory.file("ending.mzt")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string banner = "** PELLANVORTIX MONITOR **\n";
    const std::string expected = GetParam().screen_kept
                                     ? banner + "*L\nLOADING ENDING\nPROGRAM RAN\n*B\nKEY CLICK ON\n*\n"
                                     : banner + "*B\nKEY CLICK ON\n*\n";
    EXPECT_EQ(run.screen.all(), expected);
}

INSTANTIATE_TEST_SUITE_P(Endings, EndingTest,
                         ::testing::Values(EndingCase{"JumpToColdStart", 0, false},
                                           EndingCase{"JumpToCommandLoop", 1, true},
                                           EndingCase{"PlainReturn", 2, true},
                                           EndingCase{"AllRamFilledWithHalt", 3, false}),
                         CaseName());

}  // namespace
}  // namespace monitor_test
