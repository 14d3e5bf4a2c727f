#include "host/app_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/key_names.h"
#include "tests/support/case_name.h"
#include "tests/support/temporary_directory.h"

namespace {

namespace fs = std::filesystem;
using Warnings = std::vector<std::string>;

// --- defaults --------------------------------------------------------------------------------

TEST(AppSettingsDefaults, CommandKeys) {
    const std::vector<std::pair<std::string_view, std::string>> expected = {
        {"pause", "Pause"},           {"step_frame", "ScrollLock"},   {"warp", "KeypadPlus"},
        {"rewind", "KeypadMinus"},    {"save_state", "KeypadMultiply"}, {"load_state", "KeypadDivide"},
        {"slot_1", "Keypad1"},        {"slot_2", "Keypad2"},          {"slot_3", "Keypad3"},
        {"slot_4", "Keypad4"},        {"menu_bar", "F10"},            {"fullscreen", "F11"},
        {"screenshot", "F12"}};
    ASSERT_EQ(APP_COMMAND_KEYS.size(), expected.size());
    const AppSettings settings;
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(APP_COMMAND_KEYS[i].name, expected[i].first);
        EXPECT_EQ(key_name(settings.key(APP_COMMAND_KEYS[i].command)), expected[i].second) << expected[i].first;
        EXPECT_EQ(APP_COMMAND_KEYS[i].held, expected[i].first == "warp" || expected[i].first == "rewind");
    }
}

TEST(AppSettingsDefaults, GamepadKeysAndTheRest) {
    const AppSettings settings;
    std::vector<std::string> keys;
    for (const GamepadButtonKey& button : GAMEPAD_BUTTON_KEYS) {
        keys.push_back(std::string(button.name) + "=" + key_name(settings.key(button.button)));
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"up=Up", "down=Down", "left=Left", "right=Right", "a=Space",
                                              "b=Return", "x=none", "y=none", "start=none", "back=none"}));
    EXPECT_EQ(settings.scale, 0);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_TRUE(settings.warp_on_tape_motor);
    EXPECT_TRUE(settings.recent_tapes.empty());
    EXPECT_EQ(settings.states_folder, "");
}

// --- reading lines ---------------------------------------------------------------------------

struct LineCase {
    const char* name;
    std::string line;
    std::function<void(AppSettings&)> change;  // what the line changes from the defaults
    std::string warning;                      // after "pellanvortix.conf line 1: "; empty: none
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

void no_change(AppSettings&) {}

class AppSettingsLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(AppSettingsLines, GiveTheirSettingOrAreSkippedWithAWarning) {
    const LineCase& c = GetParam();
    AppSettings expected;
    c.change(expected);
    const AppSettingsRead read = parse_app_settings(c.line + "\n");
    EXPECT_EQ(read.settings, expected);
    EXPECT_EQ(read.warnings, c.warning.empty() ? Warnings{} : Warnings{"pellanvortix.conf line 1: " + c.warning});
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AppSettingsLines,
    ::testing::Values(
        LineCase{"Comment", "  # key.pause = F1", no_change, ""},
        LineCase{"Blank", " \t \r", no_change, ""},
        LineCase{"CommandKey", "key.pause = F9", [](AppSettings& s) { s.key(AppCommand::pause) = 0x78; }, ""},
        LineCase{"KeyNameInAnyCase", "key.warp = keypad5", [](AppSettings& s) { s.key(AppCommand::warp) = 0x65; }, ""},
        LineCase{"KeyInHex", "key.screenshot = 0x5E",
                 [](AppSettings& s) { s.key(AppCommand::screenshot) = 0x5E; }, ""},
        LineCase{"CommandUnbound", "key.menu_bar = none", [](AppSettings& s) { s.key(AppCommand::menu_bar) = 0; }, ""},
        LineCase{"GamepadButton", "gamepad.x = Z", [](AppSettings& s) { s.key(GamepadButton::x) = 'Z'; }, ""},
        LineCase{"GamepadButtonUnbound", "gamepad.a = none", [](AppSettings& s) { s.key(GamepadButton::a) = 0; }, ""},
        LineCase{"BlanksAndCarriageReturnAround", "\t scale=3  \r", [](AppSettings& s) { s.scale = 3; }, ""},
        LineCase{"ScaleZero", "scale = 0", no_change, ""},
        LineCase{"Fullscreen", "fullscreen = yes", [](AppSettings& s) { s.fullscreen = true; }, ""},
        LineCase{"NoWarp", "warp_on_tape_motor = no", [](AppSettings& s) { s.warp_on_tape_motor = false; }, ""},
        LineCase{"StatesFolderWithABlankInside", "states_folder = /home/u/My States",
                 [](AppSettings& s) { s.states_folder = "/home/u/My States"; }, ""},
        LineCase{"StatesFolderEmptyIsTheDefault", "states_folder =", no_change, ""},
        LineCase{"RecentTapeWithAnEqualsSign", "recent_tape = /tapes/x=1 #2.mzt",
                 [](AppSettings& s) { s.recent_tapes = {"/tapes/x=1 #2.mzt"}; }, ""},
        LineCase{"NoEqualsSign", "scale 2", no_change, "no '=' in it (a setting is name = value)"},
        LineCase{"NoName", "= 2", no_change, "no setting named ''"},
        LineCase{"UnknownName", "volume = 5", no_change, "no setting named 'volume'"},
        LineCase{"NamesAreLowerCase", "Scale = 2", no_change, "no setting named 'Scale'"},
        LineCase{"UnknownCommand", "key.jump = A", no_change, "no setting named 'key.jump'"},
        LineCase{"UnknownButton", "gamepad.z = A", no_change, "no setting named 'gamepad.z'"},
        LineCase{"UnknownKey", "key.pause = Pouse", no_change, "no key named 'Pouse' (for key.pause)"},
        LineCase{"NoKey", "gamepad.up =", no_change, "no key named '' (for gamepad.up)"},
        LineCase{"LongValueCut", "key.pause = " + std::string(50, 'x'), no_change,
                 "no key named '" + std::string(40, 'x') + "...' (for key.pause)"},
        LineCase{"ScaleTooLarge", "scale = 5", no_change, "scale is 0 to 4, not '5'"},
        LineCase{"ScaleInWords", "scale = two", no_change, "scale is 0 to 4, not 'two'"},
        LineCase{"ScaleNegative", "scale = -1", no_change, "scale is 0 to 4, not '-1'"},
        LineCase{"FullscreenNotYesOrNo", "fullscreen = Yes", no_change, "fullscreen is yes or no, not 'Yes'"},
        LineCase{"WarpNotYesOrNo", "warp_on_tape_motor = 1", no_change, "warp_on_tape_motor is yes or no, not '1'"},
        LineCase{"RecentTapeWithoutAPath", "recent_tape = ", no_change, "recent_tape needs a path"}),
    CaseName());

TEST(AppSettingsFile, ABadLineIsSkippedAndTheRestRead) {
    const AppSettingsRead read = parse_app_settings(
        "# settings\n"
        "\n"
        "scale = 2\n"
        "bogus\n"
        "scale = 3\r\n"
        "key.pause = Pouse\n"
        "key.rewind = R");  // the last line without its line end
    AppSettings expected;
    expected.scale = 3;
    expected.key(AppCommand::rewind) = 'R';
    EXPECT_EQ(read.settings, expected);
    EXPECT_EQ(read.warnings, (Warnings{"pellanvortix.conf line 4: no '=' in it (a setting is name = value)",
                                       "pellanvortix.conf line 6: no key named 'Pouse' (for key.pause)"}));
}

TEST(AppSettingsFile, TenWarningsAtMostThenHowManyMore) {
    std::string text;
    for (int i = 0; i < 15; ++i) text += "bad\n";
    const AppSettingsRead read = parse_app_settings(text);
    ASSERT_EQ(read.warnings.size(), 11u);
    EXPECT_EQ(read.warnings[9], "pellanvortix.conf line 10: no '=' in it (a setting is name = value)");
    EXPECT_EQ(read.warnings[10], "pellanvortix.conf: 5 more lines skipped");
}

TEST(AppSettingsFile, RecentTapesNewestFirstEachOnceAtMostTen) {
    std::string text = "recent_tape = /t/b.mzt\nrecent_tape = /t/a.mzt\nrecent_tape = /t/b.mzt\n";
    for (int i = 0; i < 10; ++i) text += "recent_tape = /t/" + std::to_string(i) + ".mzt\n";
    const AppSettingsRead read = parse_app_settings(text);
    const std::vector<std::string> expected = {"/t/b.mzt", "/t/a.mzt", "/t/0.mzt", "/t/1.mzt", "/t/2.mzt",
                                               "/t/3.mzt", "/t/4.mzt", "/t/5.mzt", "/t/6.mzt", "/t/7.mzt"};
    EXPECT_EQ(read.settings.recent_tapes, expected);
    EXPECT_TRUE(read.warnings.empty());
}

TEST(AppSettingsFile, RememberingATapePutsItFirstOnce) {
    AppSettings settings;
    for (int i = 0; i < 12; ++i) remember_tape(settings, "/t/" + std::to_string(i) + ".mzt");
    remember_tape(settings, "/t/5.mzt");
    EXPECT_EQ(settings.recent_tapes, (std::vector<std::string>{"/t/5.mzt", "/t/11.mzt", "/t/10.mzt", "/t/9.mzt",
                                                               "/t/8.mzt", "/t/7.mzt", "/t/6.mzt", "/t/4.mzt",
                                                               "/t/3.mzt", "/t/2.mzt"}));
}

// --- writing ---------------------------------------------------------------------------------

const std::string HEADER =
    "# Pellanvortix's own settings (the machine's are in ss.txt): one a line, name = value.\n"
    "# What is not here has its default. Written by the program, which keeps no comments.\n";

AppSettings changed_settings() {
    AppSettings settings;
    settings.key(AppCommand::pause) = 0x78;
    settings.key(AppCommand::screenshot) = 0x5E;
    settings.key(GamepadButton::x) = 'Z';
    settings.key(GamepadButton::a) = 0;
    settings.scale = 2;
    settings.fullscreen = true;
    settings.warp_on_tape_motor = false;
    settings.states_folder = "/home/u/My States";
    settings.recent_tapes = {"/t/new.mzt", "/t/old.mzt"};
    return settings;
}

TEST(AppSettingsText, TheDefaultsAreTheCommentAlone) {
    EXPECT_EQ(app_settings_text(AppSettings{}), HEADER);
    const AppSettingsRead read = parse_app_settings(HEADER);
    EXPECT_EQ(read.settings, AppSettings{});
    EXPECT_TRUE(read.warnings.empty());
}

TEST(AppSettingsText, HoldsWhatDiffersFromTheDefaultsAndReadsBackTheSame) {
    const std::string text = app_settings_text(changed_settings());
    EXPECT_EQ(text, HEADER +
                        "key.pause = F9\n"
                        "key.screenshot = 0x5E\n"
                        "gamepad.a = none\n"
                        "gamepad.x = Z\n"
                        "scale = 2\n"
                        "fullscreen = yes\n"
                        "warp_on_tape_motor = no\n"
                        "states_folder = /home/u/My States\n"
                        "recent_tape = /t/new.mzt\n"
                        "recent_tape = /t/old.mzt\n");
    const AppSettingsRead read = parse_app_settings(text);
    EXPECT_EQ(read.settings, changed_settings());
    EXPECT_TRUE(read.warnings.empty());
}

TEST(AppSettingsText, LeavesOutPathsThatDoNotFitOnALine) {
    AppSettings settings;
    settings.recent_tapes = {"/t/two\nlines.mzt", " /t/blank.mzt", "/t/kept.mzt", "/t/blank.mzt\t"};
    settings.states_folder = "/states\n";
    EXPECT_EQ(app_settings_text(settings), HEADER + "recent_tape = /t/kept.mzt\n");
}

// --- the file --------------------------------------------------------------------------------

class AppSettingsFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(directory.path.empty()); }

    TemporaryDirectory directory;
    const std::string path = directory.file("pellanvortix.conf");
};

TEST_F(AppSettingsFileOnDisk, NoFileGivesTheDefaultsSilently) {
    const AppSettingsRead read = read_app_settings(path);
    EXPECT_EQ(read.settings, AppSettings{});
    EXPECT_TRUE(read.warnings.empty());
}

TEST_F(AppSettingsFileOnDisk, WrittenAndReadBackBesideAnUntouchedSsTxt) {
    const std::vector<uint8_t> machine_settings{'1', '0', '1', '0', '7', 0x0D, 0x0A};
    directory.write("ss.txt", machine_settings);
    std::string error;
    ASSERT_TRUE(write_app_settings(path, changed_settings(), error)) << error;
    const AppSettingsRead read = read_app_settings(path);
    EXPECT_EQ(read.settings, changed_settings());
    EXPECT_TRUE(read.warnings.empty());
    EXPECT_EQ(directory.read("ss.txt"), machine_settings);
}

TEST_F(AppSettingsFileOnDisk, AFileThatCannotBeWrittenSaysWhy) {
    fs::create_directory(path);
    std::string error;
    EXPECT_FALSE(write_app_settings(path, changed_settings(), error));
    EXPECT_EQ(error, "cannot write " + path + ": it is a folder, not a file");
}

struct RefusedFile {
    const char* name;
    std::function<void(const std::string& path)> make;
    const char* reason;
    friend void PrintTo(const RefusedFile& c, std::ostream* os) { *os << c.name; }
};

class RefusedAppSettingsFiles : public AppSettingsFileOnDisk, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(RefusedAppSettingsFiles, GiveTheDefaultsAndOneWarning) {
    GetParam().make(path);
    const AppSettingsRead read = read_app_settings(path);
    EXPECT_EQ(read.settings, AppSettings{});
    EXPECT_EQ(read.warnings, Warnings{"cannot read " + path + ": " + GetParam().reason + "; the defaults are used"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedAppSettingsFiles,
    ::testing::Values(
        RefusedFile{"Folder", [](const std::string& p) { fs::create_directory(p); }, "it is a folder, not a file"},
        RefusedFile{"NamedPipe", [](const std::string& p) { mkfifo(p.c_str(), 0600); }, "it is not a regular file"},
        RefusedFile{"LargerThan1MiB",
                    [](const std::string& p) {
                        std::ofstream(p) << "scale = 2\n" << std::string(1 << 20, '#');
                    },
                    "it is larger than 1 MiB"}),
    CaseName());

}  // namespace
