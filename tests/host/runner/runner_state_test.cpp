// --save-state and --load-state: a run cut in two by a state file ends as the run in one piece
// does, and a state file that cannot be used ends the run before it starts, saying why.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/state/state_file.h"
#include "tests/support/case_name.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"

namespace {

class RunnerStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(directory.path.empty());
        std::filesystem::copy_file(BUILTIN_IPL, directory.path / "IPL.ROM");
        std::filesystem::copy_file(BUILTIN_FONT, directory.path / "FONT.ROM");
    }
    ProgramRun run(std::vector<std::string> arguments) const {
        arguments.insert(arguments.begin(), {"--dir", directory.path.string()});
        return run_program(RUNNER_PATH, arguments, directory.file("stdout.txt"), directory.file("stderr.txt"));
    }
    // A state taken after the monitor's banner, with a tape dump typed at it.
    std::vector<uint8_t> saved_state() {
        const ProgramRun saving = run({"--frames", "90", "--type", "D0000 0010\\n", "--save-state", directory.file("s.pvs")});
        EXPECT_EQ(saving.exit_code, 0) << saving.err;
        return directory.read("s.pvs");
    }

    TemporaryDirectory directory;
};

TEST_F(RunnerStateTest, ARunCutInTwoEndsAsTheWholeRun) {
    // The typing starts at frame 60 and goes on past the cut at frame 90; after the cut the
    // state holds what was typed, and the rest is typed from the second run's frame 0 on.
    const ProgramRun whole = run({"--frames", "200", "--type", "D0000 0010\\n", "--text"});
    ASSERT_EQ(whole.exit_code, 0) << whole.err;
    const ProgramRun first = run({"--frames", "66", "--type", "D0000 0010\\n", "--save-state", directory.file("cut.pvs")});
    ASSERT_EQ(first.exit_code, 0) << first.err;
    const ProgramRun second = run({"--frames", "134", "--type", "0000 0010\\n", "--type-at", "0", "--load-state",
                                   directory.file("cut.pvs"), "--text"});
    ASSERT_EQ(second.exit_code, 0) << second.err;
    EXPECT_EQ(second.out, whole.out);
    EXPECT_NE(whole.out.find("20 20 20 20"), std::string::npos) << "the dump is on the screen";
}

struct BadStateFile {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;  // of a good state file
    std::string message_end;
};

void PrintTo(const BadStateFile& c, std::ostream* os) { *os << c.name; }

class RunnerBadStateTest : public RunnerStateTest, public ::testing::WithParamInterface<BadStateFile> {};

TEST_P(RunnerBadStateTest, EndsTheRunBeforeItStartsAndSaysWhy) {
    std::vector<uint8_t> bytes = saved_state();
    GetParam().damage(bytes);
    directory.write("bad.pvs", bytes);
    const ProgramRun refused = run({"--frames", "10", "--load-state", directory.file("bad.pvs"), "--text"});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_TRUE(refused.out.empty()) << "nothing ran";
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    EXPECT_TRUE(refused.err.ends_with(GetParam().message_end + "\n")) << refused.err;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RunnerBadStateTest,
    ::testing::Values(
        BadStateFile{"Empty", [](auto& b) { b.clear(); }, "is empty"},
        BadStateFile{"CutShort", [](auto& b) { b.resize(b.size() / 2); }, "the state file is cut short"},
        BadStateFile{"Damaged", [](auto& b) { b[b.size() / 2] ^= 0x40; }, "(its checksum does not match)"},
        BadStateFile{"Foreign", [](auto& b) { b.assign(1000, 'x'); }, "not a Pellanvortix state file"},
        BadStateFile{"NewerFormat", [](auto& b) { b[8] = 9; }, "this program reads version 1"},
        BadStateFile{"OtherMonitorRom",
                     [](auto& b) {
                         std::optional<state::StateFile> file = [&] {
                             std::string error;
                             return state::decode(b, error);
                         }();
                         file->monitor_rom_sha256[0] ^= 1;
                         b = state::encode(*file);
                     },
                     "the state was saved with another IPL.ROM than this machine runs"}),
    CaseName());

TEST_F(RunnerStateTest, AHugeOrMissingStateFileIsRefused) {
    directory.write("huge.pvs", std::vector<uint8_t>{});
    std::filesystem::resize_file(directory.path / "huge.pvs", state::LARGEST_STATE_FILE + 1);
    const ProgramRun huge = run({"--frames", "1", "--load-state", directory.file("huge.pvs")});
    EXPECT_EQ(huge.exit_code, 2);
    const ProgramRun missing = run({"--frames", "1", "--load-state", directory.file("missing.pvs")});
    EXPECT_EQ(missing.exit_code, 2);
    EXPECT_NE(missing.err.find("missing.pvs"), std::string::npos) << missing.err;
}

}  // namespace
