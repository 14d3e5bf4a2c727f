// WAV recordings as the desktop program's tapes, with the built-in monitor under Xvfb: a
// recording dropped on the window goes in as the read tape, and `L` typed at the prompt loads
// the program it holds and runs it.
#include "tests/desktop/desktop_program.h"
#include "tests/support/run_program.h"

namespace {

using namespace desktop_program;

class ProgramTapeTest : public DesktopProgramTest {
protected:
    // The monitor tests' program that prints HI THERE, recorded as pellanvortix-tape records it.
    fs::path hello_recording() {
        const fs::path image = directory.path / "hello.mzt";
        const fs::path recording = directory.path / "hello.wav";
        write_bytes(image, monitor_test::tape_record("HELLO", 0x1200, 0x1200,
                                                     read_file(std::string(MONITOR_PROGRAM_DIR) + "hello.bin")));
        EXPECT_TRUE(shell(shell_quoted(TAPE_TOOL_PATH) + " convert " + shell_quoted(image.string()) + " " +
                          shell_quoted(recording.string()) + " >/dev/null"));
        return recording;
    }
};

TEST_F(ProgramTapeTest, ARecordingDroppedOnTheWindowLoadsAndRuns) {
    const fs::path recording = hello_recording();
    install("builtin");
    start();
    ASSERT_TRUE(screen_shows("** PELLANVORTIX MONITOR **\n*"));
    drop_read_tape(recording);
    type("L\n");
    EXPECT_TRUE(screen_shows("*L\nLOADING HELLO\nHI THERE\n*")) << screen_text();
    EXPECT_EQ(message_boxes(), 0);
    end_with_sigterm();
}

}  // namespace
