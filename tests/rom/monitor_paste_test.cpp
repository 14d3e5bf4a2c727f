// The runner's --paste on the built-in monitor: text typed by the keys of the machine's legend,
// shifted characters and lower case included, whatever the host keys would give.
#include "monitor_fixture.h"

namespace monitor_test {
namespace {

constexpr uint8_t VK_F8 = 0x77;  // the machine's '-' key under the built-in rules

TEST_F(MonitorTest, PastedLineIsTypedAsWritten) {
    const MonitorRun run = this->run(400, KeyScript(), {"--paste", "10 PRINT \"HI\"\\n"});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.screen.line(1), "*10 PRINT \"HI\"");
    EXPECT_EQ(run.screen.line(2), "UNKNOWN COMMAND");
}

// Lower case and the symbols over the digits come with the machine's SHIFT, as the right Shift
// key gives them; a character no key bears is skipped and counted.
TEST_F(MonitorTest, PastedLowerCaseAndSymbolsAreTheShiftedKeys) {
    const MonitorRun pasted = run(400, KeyScript(), {"--paste", "Hi, a*b~=(z)"});
    ASSERT_EQ(pasted.exit_code, 0) << pasted.err;
    EXPECT_NE(pasted.err.find("--paste: 1 characters skipped"), std::string::npos) << pasted.err;
    KeyScript keys;
    keys.key('H').shifted('I').key(0xBC).key(' ').shifted('A').shifted(0xBA).shifted('B');
    keys.shifted(VK_F8).shifted('8').shifted('Z').shifted('9');
    const MonitorRun typed = run(400, keys);
    ASSERT_EQ(typed.exit_code, 0) << typed.err;
    ASSERT_GT(pasted.screen.codes.size(), 1u);
    EXPECT_EQ(pasted.screen.codes[1], typed.screen.codes[1]);
    EXPECT_EQ(typed.screen.line(1).substr(0, 4), "*H~,") << "the keys give lower case: " << typed.screen.line(1);
}

}  // namespace
}  // namespace monitor_test
