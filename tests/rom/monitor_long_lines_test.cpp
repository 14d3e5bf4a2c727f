// get_line (0003) called by a program (programs/long_lines.asm) on lines that fill one row,
// two rows, and two rows without a prompt: what each buffer holds.
#include "monitor_fixture.h"

namespace monitor_test {
namespace {

constexpr uint32_t buffers = 0x3000, buffer_size = 0x80;

// n characters that differ along the line, so that a buffer shows which of them it holds.
std::string characters(size_t n) {
    const std::string cycle = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string text;
    for (size_t i = 0; i < n; ++i) text += cycle[i % cycle.size()];
    return text;
}

struct LongLineCase {
    const char* what;
    size_t typed;
    size_t stored;  // the first characters typed that the buffer holds, before its 0D
};

TEST_F(MonitorTest, GetLineStoresALineOfTwoRows) {
    const LongLineCase cases[] = {
        {"after the prompt, one cell short of two rows", 77, 77},
        {"after the prompt, filling both rows", 78, 78},
        {"from column 0, filling both rows: 79 and the 0D fill the 80 bytes", 80, 79},
    };
    directory.write("lines.mzt", tape_record("LINES", 0x1200, 0x1200, program("long_lines")));
    KeyScript keys;
    keys.type("L\n").wait(20);
    for (const LongLineCase& c : cases) keys.type(characters(c.typed) + "\n").wait(10);
    MonitorRun run = this->run(keys.next_frame() + 30, keys, {"--load", directory.file("lines.mzt")}, buffers,
                               3 * buffer_size);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ASSERT_EQ(run.memory.size(), 3 * buffer_size);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        const auto start = run.memory.begin() + static_cast<std::ptrdiff_t>(i * buffer_size);
        const std::string expected = characters(cases[i].stored) + "\r";
        EXPECT_EQ(std::string(start, start + static_cast<std::ptrdiff_t>(expected.size())), expected);
    }
}

}  // namespace
}  // namespace monitor_test
