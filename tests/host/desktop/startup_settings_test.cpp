// The settings file through the program's start-up and shutdown: what each byte does to the
// running machine, and what is written back at exit.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/host/desktop/desktop_fixture.h"
#include "tests/support/case_name.h"

namespace {

struct SettingsCase {
    const char* name;
    std::optional<std::string> file;  // nullopt: no settings file
    uint32_t clock_hz;
    int32_t frame_skip;
    uint8_t stretch_digit;
    int32_t muted;
    int32_t tone_active;
    int32_t volume;
    std::string written;
    friend void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }
};

class StartupSettingsTest : public DesktopTest, public ::testing::WithParamInterface<SettingsCase> {};

TEST_P(StartupSettingsTest, AppliesTheFileAndWritesItBackAtExit) {
    const SettingsCase& c = GetParam();
    start(c.file.value_or(""));
    EXPECT_EQ(machine().clock.cpu_clock_hz, c.clock_hz);
    EXPECT_EQ(host.frame_skip, c.frame_skip);
    EXPECT_EQ(host.settings.stretch_digit, c.stretch_digit);
    EXPECT_EQ(machine().sound->muted, c.muted);
    EXPECT_EQ(machine().sound->tone_active, c.tone_active);
    EXPECT_EQ(machine().sound->volume, c.volume);
    EXPECT_EQ(exit_program(), 0);
    std::vector<uint8_t> written = directory.read("ss.txt");
    EXPECT_EQ(std::string(written.begin(), written.end()), c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Files, StartupSettingsTest,
    ::testing::Values(
        SettingsCase{"NoFile", std::nullopt, 3579545, 1, '0', 0, 1, 5, "00005\r\n"},
        SettingsCase{"SlowClock15FpsStretchedMutedBadVolume", "1211x", 2000000, 4, '1', 1, 1, 5, "12115\r\n"},
        // A byte other than '1' at the mute place is cleared to '0' for good.
        SettingsCase{"UnknownMuteByte", "0007", 3579545, 1, '0', 0, 1, 5, "00005\r\n"},
        // Unknown bytes elsewhere mean the default and are written back as they were.
        SettingsCase{"UnknownClockByte", "Z", 3579545, 1, '0', 0, 1, 5, "Z0005\r\n"},
        SettingsCase{"LongFile", "0120456789", 3579545, 2, '2', 0, 1, 4, "01204\r\n"},
        SettingsCase{"Volume9", "00009", 3579545, 1, '0', 0, 1, 9, "00009\r\n"}),
    CaseName());

TEST_F(DesktopTest, VolumeChangedWhileRunningIsWrittenAtExit) {
    start();
    machine().sound->volume = 9;
    EXPECT_EQ(exit_program(), 0);
    std::vector<uint8_t> written = directory.read("ss.txt");
    EXPECT_EQ(std::string(written.begin(), written.end()), "00009\r\n");
}

}  // namespace
