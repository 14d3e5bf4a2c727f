// A machine run under the debugger runs exactly as one without it: with a debugging session
// on, and stopped and run on again every few instructions (in the middle of lines, between an
// EI and the instruction after it, at a line's end), its memory, registers, screen and sound
// come out the same as those of a machine that ran undisturbed, for a table of programs that
// exercise every part of the machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/headless_machine.h"
#include "host/machine_state.h"
#include "tests/host/monitor_typing.h"
#include "tests/support/case_name.h"
#include "tests/support/temporary_directory.h"
#include "tests/tape/tape_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Program {
    const char* name;
    std::string monitor_rom;
    int frames;
    std::vector<HeadlessKey> keys;
    bool read_tape = false;
};

void PrintTo(const Program& c, std::ostream* os) { *os << c.name; }

class DebuggedFrameTest : public ::testing::TestWithParam<Program> {
protected:
    void SetUp() override {
        ASSERT_FALSE(directory.path.empty());
        fs::copy_file(GetParam().monitor_rom, directory.path / "IPL.ROM");
        fs::copy_file(BUILTIN_FONT, directory.path / "FONT.ROM");
        directory.write("read.mzt", tape_image({TapeRecord{.name = "DATA", .load_address = 0x3000, .data = {0xA1, 2, 3}}}));
    }

    std::unique_ptr<HeadlessMachine> started() {
        auto driver = std::make_unique<HeadlessMachine>(MachinePaths::in(directory.path.string() + "/"));
        Settings settings;
        driver->start(settings);
        if (GetParam().read_tape) driver->machine.memory->tape.insert_read_tape(directory.file("read.mzt"));
        driver->set_keys(GetParam().keys);
        return driver;
    }

    // The state after the program's frames; `stops` steps of so many instructions each, over
    // and over, or none for a session that never stops.
    std::vector<StateSection> run(bool debugged, const std::vector<uint32_t>& stops) {
        std::unique_ptr<HeadlessMachine> driver = started();
        debugger::Debugger& debug = driver->machine.debug();
        if (debugged) debug.start_session();
        size_t next_stop = 0;
        if (!stops.empty()) debug.step_into(stops[next_stop]);
        while (driver->frames_run() < GetParam().frames) {
            // The sound is fed once a frame, as the frame loop feeds it: synthesis split at
            // other points sums the line's drive in other pieces, which rounds differently.
            const int64_t frames = driver->frames_run();
            driver->frame(true);
            if (driver->frames_run() > frames) {
                driver->machine.feed_sound();
                while (driver->handle_one_message().kind == FramePacer::MessageTurn::handled) {
                }
            }
            if (debug.stopped()) debug.step_into(stops[++next_stop % stops.size()]);
        }
        return save_machine_state(driver->machine, true);
    }

    TemporaryDirectory directory;
};

TEST_P(DebuggedFrameTest, RunsAsTheUndisturbedMachine) {
    const std::vector<StateSection> expected = run(false, {});
    for (const std::vector<uint32_t>& stops : {std::vector<uint32_t>{}, std::vector<uint32_t>{1, 2, 3, 97, 5, 1009, 1}}) {
        const std::vector<StateSection> got = run(true, stops);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_TRUE(got[i].bytes == expected[i].bytes) << "section " << got[i].id << " with " << stops.size() << " stops";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, DebuggedFrameTest,
    ::testing::Values(Program{"MonitorTyping", BUILTIN_IPL, 130, monitor_dump_typed(50)},
                      Program{"InterruptsAndHalts", DEBUGGER_PROGRAM_DIR "debuggee.bin", 20, {}},
                      Program{"Tone", HOST_PROGRAM_DIR "tone.bin", 30, {}},
                      Program{"CounterZeroRewritten", SOUND_PROGRAM_DIR "count_rewrite.bin", 30, {}},
                      Program{"VideoRamWaits", DESKTOP_PROGRAM_DIR "flicker.bin", 10, {}},
                      Program{"ReadingTheTape", DESKTOP_PROGRAM_DIR "tapeloop.bin", 60, {}, true}),
    CaseName());

}  // namespace
