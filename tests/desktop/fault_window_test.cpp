// What the host can do to the desktop program under it, each with the program itself under
// Xvfb: its read tape deleted or replaced while inserted, its save tape's disk full, its
// settings file unwritable at exit, no audio device, and its display going away.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/desktop/desktop_program.h"
#include "tests/support/case_name.h"
#include "tests/support/file_faults.h"
#include "tests/support/temporary_directory.h"

namespace {

const std::vector<uint8_t> DEFAULT_SETTINGS{'0', '0', '0', '0', '5', 0x0D, 0x0A};
const std::vector<uint8_t> OLD_SETTINGS{'1', '2', '1', '1', 'x'};

using namespace desktop_program;
using FaultTest = DesktopProgramTest;

// How far a count shown modulo 256 has moved on.
int moved(uint8_t from, uint8_t to) { return static_cast<uint8_t>(to - from); }

// --- the read tape changed under the program ------------------------------------------------

// One record of 16 bytes loaded at 3000, the first of them `first`.
std::vector<uint8_t> one_record_tape(uint8_t first) {
    std::vector<uint8_t> data(16, 0x00);
    data[0] = first;
    return monitor_test::tape_record("DATA", 0x3000, 0x3000, data);
}

struct ReadTapeFault {
    std::string name;
    std::function<void(const fs::path& tape)> apply;
    bool reads_go_on;  // a readable tape stands there afterwards
    friend void PrintTo(const ReadTapeFault& c, std::ostream* os) { *os << c.name; }
};

class FaultReadTapeTest : public FaultTest, public ::testing::WithParamInterface<ReadTapeFault> {
protected:
    // The reader's counts once they have moved on `reads` times with nothing else moving, or
    // nothing when they do not within a few seconds.
    std::optional<std::vector<uint8_t>> after_reads(int reads, bool succeeding) {
        const std::vector<uint8_t> before = cells(3);
        if (before.size() != 3) return std::nullopt;
        std::vector<uint8_t> now;
        const size_t moving = succeeding ? 0 : 1;
        if (!eventually([&] {
                now = cells(3);
                return now.size() == 3 && moved(before[moving], now[moving]) >= reads;
            })) {
            return std::nullopt;
        }
        if (now[1 - moving] != before[1 - moving]) return std::nullopt;
        return now;
    }
};

// The reader (tests/desktop/programs/tapeloop.asm) reads the tape ten times a second; whatever
// stands at the tape's path, the program goes on reading, and once the tape is back its reads
// succeed again.
TEST_P(FaultReadTapeTest, ReadsFailAsTheRecorderSaysAndTheProgramGoesOn) {
    const ReadTapeFault& fault = GetParam();
    const fs::path tape = directory.path / "tape.mzt";
    write_bytes(tape, one_record_tape(0xA1));
    install("tapeloop");
    start();
    drop_read_tape(tape);
    wait_until_the_tape_reads();
    std::optional<std::vector<uint8_t>> counts = after_reads(3, true);
    ASSERT_TRUE(counts) << "the tape does not read";
    EXPECT_EQ((*counts)[2], 0xA1);

    fault.apply(tape);
    // A read may have been under way: the counts are taken once the change shows.
    ASSERT_TRUE(eventually([&] {
        const std::vector<uint8_t> shown = cells(3);
        return shown.size() == 3 && (fault.reads_go_on ? shown[2] != 0xA1 : shown[1] != (*counts)[1]);
    }));
    counts = after_reads(5, fault.reads_go_on);
    ASSERT_TRUE(counts) << "the reads do not go on as they should";
    if (fault.reads_go_on) {
        EXPECT_EQ((*counts)[2], 0xB2) << "the other tape's data";
    }
    EXPECT_EQ(message_boxes(), 0);

    fs::remove_all(tape);
    write_bytes(tape, one_record_tape(0xA1));
    // Once a read has succeeded, every later one reads the tape put back.
    ASSERT_TRUE(eventually([&] {
        const std::vector<uint8_t> shown = cells(3);
        return shown.size() == 3 && shown[0] != (*counts)[0] && shown[2] == 0xA1;
    }));
    EXPECT_TRUE(after_reads(3, true)) << "the tape put back does not read";
    end_with_sigterm();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultReadTapeTest,
    ::testing::Values(ReadTapeFault{"Deleted", [](const fs::path& tape) { fs::remove(tape); }, false},
                      ReadTapeFault{"ReplacedByAnotherTape",
                                    [](const fs::path& tape) {
                                        // As an editor saves: a new file renamed over the old one.
                                        const fs::path other = tape.string() + ".new";
                                        write_bytes(other, one_record_tape(0xB2));
                                        fs::rename(other, tape);
                                    },
                                    true},
                      ReadTapeFault{"ReplacedByADirectory",
                                    [](const fs::path& tape) {
                                        fs::remove(tape);
                                        fs::create_directory(tape);
                                    },
                                    false},
                      ReadTapeFault{"ReplacedByANamedPipe",
                                    [](const fs::path& tape) {
                                        fs::remove(tape);
                                        ASSERT_EQ(mkfifo(tape.c_str(), 0600), 0);
                                    },
                                    false}),
    CaseName());

// --- the save tape's disk full ---------------------------------------------------------------

struct FullDisk {
    std::string name;
    bool small_filesystem;  // a full filesystem of its own, or else a file-size limit
    friend void PrintTo(const FullDisk& c, std::ostream* os) { *os << c.name; }
};

class FaultSaveTapeTest : public FaultTest, public ::testing::WithParamInterface<FullDisk> {};

// A save that does not fit fails with the built-in monitor's message and leaves the tape as it
// was; a smaller one that fits is saved after it.
TEST_P(FaultSaveTapeTest, SaveThatDoesNotFitFailsAndLeavesTheEarlierRecords) {
    std::unique_ptr<Mount> disk;
    if (GetParam().small_filesystem) {
        if (!may_mount()) GTEST_SKIP() << "mounting a small filesystem needs root";
        // Room for the program; what is left after the earlier record, filled up.
        disk = small_filesystem(folder(), std::to_string(fs::file_size(PROGRAM_PATH) + 65536));
        ASSERT_TRUE(disk->ok());
    }
    install("builtin");
    const fs::path tape = folder() / "save.mzt";
    const std::vector<uint8_t> earlier = monitor_test::tape_record("EARLIER", 0x1200, 0x1200, std::vector<uint8_t>(16, 0x11));
    write_bytes(tape, earlier);
    if (disk) fill_up(folder());
    // Room for the earlier record, a header and a small block, not for the large one: a full
    // filesystem's last page holds them, and so does the limit.
    start({}, GetParam().small_filesystem ? std::nullopt : std::optional<rlim_t>(4096));
    ASSERT_TRUE(screen_shows("** PELLANVORTIX MONITOR **\n*"));
    choose_proposed_save_tape();

    type("S1200 2FFF 1200\n");
    ASSERT_TRUE(screen_shows("NAME?"));
    type("LARGE\n");
    EXPECT_TRUE(screen_shows("WRITING LARGE\nWRITE ERROR: NO SAVE TAPE?\n*")) << screen_text();
    EXPECT_EQ(read_file(tape.string()), earlier);

    type("S1200 120F 1200\n");
    ASSERT_TRUE(screen_shows("NAME?"));
    type("SMALL\n");
    EXPECT_TRUE(screen_shows("WRITING SMALL\nOK\n*")) << screen_text();
    const std::vector<uint8_t> saved = read_file(tape.string());
    ASSERT_EQ(saved.size(), earlier.size() + 128 + 16);
    EXPECT_TRUE(std::equal(earlier.begin(), earlier.end(), saved.begin()));
    EXPECT_EQ(std::string(saved.begin() + static_cast<std::ptrdiff_t>(earlier.size()) + 1,
                          saved.begin() + static_cast<std::ptrdiff_t>(earlier.size()) + 6),
              "SMALL");
    end_with_sigterm();
}

INSTANTIATE_TEST_SUITE_P(Disks, FaultSaveTapeTest,
                         ::testing::Values(FullDisk{"FileSizeLimit", false}, FullDisk{"FullFilesystem", true}),
                         CaseName());

// --- the settings file unwritable at exit ----------------------------------------------------

struct UnwritableSettings {
    std::string name;
    enum class Kind { directory_in_its_place, file_size_limit, read_only_folder, full_filesystem } kind;
    std::vector<uint8_t> expected;  // ss.txt after the exit; empty: still a directory
    friend void PrintTo(const UnwritableSettings& c, std::ostream* os) { *os << c.name; }
};

class FaultSettingsTest : public FaultTest, public ::testing::WithParamInterface<UnwritableSettings> {};

// The program ends as always, with exit code 0, and the settings file is either written or
// left as it was: never emptied.
TEST_P(FaultSettingsTest, ProgramEndsInOrderAndTheFileIsNeverCutShort) {
    using Kind = UnwritableSettings::Kind;
    const UnwritableSettings& c = GetParam();
    std::unique_ptr<Mount> disk;
    std::unique_ptr<Mount> read_only;
    if (c.kind == Kind::read_only_folder || c.kind == Kind::full_filesystem) {
        if (!may_mount()) GTEST_SKIP() << "mounting needs root";
    }
    if (c.kind == Kind::full_filesystem) {
        // Room for the program, filled up once it is in place.
        disk = small_filesystem(folder(), std::to_string(fs::file_size(PROGRAM_PATH) + (1 << 20)));
        ASSERT_TRUE(disk->ok());
    }
    install("keyecho");
    if (c.kind == Kind::directory_in_its_place) {
        fs::create_directory(folder() / "ss.txt");
    } else {
        write_bytes(folder() / "ss.txt", OLD_SETTINGS);
    }
    if (c.kind == Kind::full_filesystem) fill_up(folder());
    if (c.kind == Kind::read_only_folder) {
        read_only = read_only_folder(folder());
        ASSERT_TRUE(read_only);
    }
    start({}, c.kind == Kind::file_size_limit ? std::optional<rlim_t>(0) : std::nullopt);
    ASSERT_TRUE(eventually([&] { return cells(1).size() == 1; }));
    end_with_sigterm();
    if (c.expected.empty()) {
        EXPECT_TRUE(fs::is_directory(folder() / "ss.txt"));
    } else {
        EXPECT_EQ(read_file((folder() / "ss.txt").string()), c.expected);
    }
    if (c.kind == Kind::read_only_folder) {
        // As an installed program's: the settings go to the user's own folder instead.
        EXPECT_EQ(read_file(directory.file("desktop-config/pellanvortix/ss.txt")), DEFAULT_SETTINGS);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, FaultSettingsTest,
    ::testing::Values(
        UnwritableSettings{"DirectoryInItsPlace", UnwritableSettings::Kind::directory_in_its_place, {}},
        UnwritableSettings{"FileSizeLimitKeepsTheOldFile", UnwritableSettings::Kind::file_size_limit, OLD_SETTINGS},
        UnwritableSettings{"ReadOnlyFolderKeepsTheOldFile", UnwritableSettings::Kind::read_only_folder, OLD_SETTINGS},
        // Written over the old bytes, a full disk has room for the new ones.
        UnwritableSettings{"FullFilesystemStillTakesTheNewSettings", UnwritableSettings::Kind::full_filesystem,
                           {'1', '2', '1', '1', '5', 0x0D, 0x0A}}),
    CaseName());

// --- no audio device -----------------------------------------------------------------------

struct NoAudio {
    std::string name;
    std::vector<std::string> environment;  // with the test's directory for {dir}
    friend void PrintTo(const NoAudio& c, std::ostream* os) { *os << c.name; }
};

class FaultAudioTest : public FaultTest, public ::testing::WithParamInterface<NoAudio> {};

// The tone program (tests/desktop/programs/toneloop.asm) counts its tones, ten a second: it runs
// at its pace without a sound device, and the program ends in order.
TEST_P(FaultAudioTest, ProgramRunsSilentlyAtFullSpeed) {
    std::vector<std::string> environment;
    for (std::string setting : GetParam().environment) {
        const size_t at = setting.find("{dir}");
        if (at != std::string::npos) setting.replace(at, 5, directory.path.string());
        environment.push_back(setting);
    }
    install("toneloop");
    start(environment);
    std::vector<uint8_t> first;
    ASSERT_TRUE(eventually([&] {
        first = cells(1);
        return first.size() == 1 && first[0] != 0;
    }));
    // The best of three spells, so that a machine busy with other work for a moment does not
    // pass for a program held back by its missing sound.
    int most = 0;
    for (int spell = 0; spell < 3 && most < 15; ++spell) {
        std::this_thread::sleep_for(2s);
        const std::vector<uint8_t> later = cells(1);
        ASSERT_EQ(later.size(), 1u);
        most = std::max(most, moved(first[0], later[0]));
        first = later;
    }
    EXPECT_GE(most, 15) << "about 20 tones in 2 s";
    end_with_sigterm();
    EXPECT_EQ(read_file((folder() / "ss.txt").string()), DEFAULT_SETTINGS);
    // One line says so, and nothing of the sound libraries' own search reaches the terminal.
    const std::string errors = program->errors();
    EXPECT_EQ(errors.rfind("pellanvortix: no sound device", 0), 0u) << errors;
    EXPECT_TRUE(errors.ends_with("; running silent\n")) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, FaultAudioTest,
    ::testing::Values(NoAudio{"UnknownDriver", {"SDL_AUDIODRIVER=nosuchdriver"}},
                      NoAudio{"AlsaWithoutTheDevice", {"SDL_AUDIODRIVER=alsa", "AUDIODEV=nosuchdevice"}},
                      NoAudio{"PulseAudioWithoutAServer",
                              {"SDL_AUDIODRIVER=pulseaudio", "PULSE_SERVER=unix:{dir}/no-server"}},
                      NoAudio{"DiskDriverWithoutItsFolder",
                              {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE={dir}/missing/output.raw"}}),
    CaseName());

// --- the display going away ----------------------------------------------------------------

// Record n of the saving program (tests/desktop/programs/saveloop.asm).
std::vector<uint8_t> slow_record(uint16_t n) {
    return monitor_test::tape_record("SLOW", 0x3000, n, std::vector<uint8_t>(1024, static_cast<uint8_t>(n)));
}

// An X server of the test's own, so that it can be ended under the program.
class FaultDisplayTest : public FaultTest {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        std::istringstream path(shell_output("command -v Xvfb"));
        std::string xvfb;
        path >> xvfb;
        server = std::make_unique<Program>(xvfb, std::vector<std::string>{"-displayfd", "1", "-screen", "0", "1280x1024x24",
                                                                          "-nolisten", "tcp"},
                                           directory.file("xvfb"));
        ASSERT_TRUE(eventually([&] { return server->output().find('\n') != std::string::npos; }));
        display = ":" + server->output().substr(0, server->output().find('\n'));
        const char* outer = std::getenv("DISPLAY");
        saved_display = outer ? outer : "";
        setenv("DISPLAY", display.c_str(), 1);
    }
    void TearDown() override { setenv("DISPLAY", saved_display.c_str(), 1); }

    std::unique_ptr<Program> server;
    std::string display;
    std::string saved_display;
};

// Ended while a header stands on the tape and its data block is not written yet: the program
// says so in one line and ends with exit code 2, the tape holds whole records only, and the
// settings are written.
TEST_F(FaultDisplayTest, ProgramEndsInOrderAndTheTapeKeepsWholeRecords) {
    install("saveloop");
    const fs::path tape = folder() / "save.mzt";
    const std::vector<uint8_t> earlier = monitor_test::tape_record("EARLIER", 0x1200, 0x1200, std::vector<uint8_t>(16, 0x11));
    write_bytes(tape, earlier);
    start();
    choose_proposed_save_tape();
    const size_t record_size = slow_record(0).size();
    const auto records_on_tape = [&] { return (fs::file_size(tape) - earlier.size()) / record_size; };
    ASSERT_TRUE(eventually([&] {
        return records_on_tape() >= 1 && (fs::file_size(tape) - earlier.size()) % record_size == 128;
    }));
    server->send_signal(SIGKILL);

    EXPECT_EQ(program->wait_exit(), 2);
    EXPECT_EQ(program->errors(), "pellanvortix: lost the connection to the display " + display + "\n");
    std::vector<uint8_t> expected = earlier;
    for (size_t n = 0; n < records_on_tape(); ++n) {
        const std::vector<uint8_t> record = slow_record(static_cast<uint16_t>(n));
        expected.insert(expected.end(), record.begin(), record.end());
    }
    EXPECT_EQ(read_file(tape.string()), expected);
    EXPECT_EQ(read_file((folder() / "ss.txt").string()), DEFAULT_SETTINGS);
}

}  // namespace
