// Start-up and shutdown of the desktop program: the menus as the settings say, the windows, the
// exit and the settings written back.
#include "tests/host/desktop/desktop_fixture.h"

#include "tests/support/case_name.h"

namespace {

using namespace command;

// One settings string and the menu state it must lead to. The characters are read by position:
// clock, frame skip, stretch, mute, volume. "1211x" therefore means the slow clock, 15 frames,
// stretched and muted, with a volume character that is not a digit.
struct StartCase {
    const char* name;
    std::string settings;
    bool slow_clock;
    uint32_t frame_rate_checked;
    bool stretched;
    bool muted;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // bytes of the struct.
    friend void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
};

class StartMenus : public DesktopTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartMenus, FollowTheSettings) {
    const StartCase& c = GetParam();
    start(c.settings);
    EXPECT_EQ(checked(CLOCK_2_MHZ), c.slow_clock);
    EXPECT_EQ(checked(CLOCK_3_57_MHZ), !c.slow_clock);
    // Exactly one of the three rates may carry the mark, so the other two are checked for its
    // absence.
    for (uint32_t rate : {MAX_60_FPS, MAX_30_FPS, MAX_15_FPS}) EXPECT_EQ(checked(rate), rate == c.frame_rate_checked);
    EXPECT_EQ(checked(STRETCH), c.stretched);
    EXPECT_EQ(checked(MUTE_SOUND), c.muted);
    for (uint32_t item : {LOAD_REWIND, LOAD_EJECT, SAVE_REWIND, SAVE_FORWARD, SAVE_EJECT}) {
        EXPECT_FALSE(enabled(item)) << item << ": no tape is inserted yet";
    }
    for (uint32_t item : {LOAD_MZT, SAVE_MZT, RESET, EXIT, ABOUT}) EXPECT_TRUE(enabled(item)) << item;
}

// An unknown character falls back to the default for its own setting, as 'Z' does for the clock
// and '7' for the frame skip. "0100" also shows that a string without the volume character is
// accepted.
INSTANTIATE_TEST_SUITE_P(Settings, StartMenus,
                         ::testing::Values(StartCase{"NoSettingsFile", "", false, MAX_60_FPS, false, false},
                                           StartCase{"UnknownClockDigit", "Z0000", false, MAX_60_FPS, false, false},
                                           StartCase{"UnknownFrameSkipDigit", "07000", false, MAX_60_FPS, false, false},
                                           StartCase{"EverySetting", "1211x", true, MAX_15_FPS, true, true},
                                           StartCase{"ThirtyFrames", "0100", false, MAX_30_FPS, false, false}),
                         CaseName());

TEST_F(DesktopTest, ExitEndsTheLoopWithCodeZeroAndWritesTheSettings) {
    start();
    EXPECT_EQ(exit_program(), 0);
    // The five defaults in settings order, with volume 5 last, then a carriage return and a line
    // feed.
    EXPECT_EQ(directory.read("ss.txt"), (std::vector<uint8_t>{'0', '0', '0', '0', '5', 0x0D, 0x0A}));
}

TEST_F(DesktopTest, TheCloseButtonEndsItAsExitDoes) {
    start();
    send(platform::WM_CLOSE);
    EXPECT_EQ(application->run(), 0);
    // Destroyed before the file is looked for, in the same order as exit_program(), so the whole
    // shutdown has run by then.
    application.reset();
    EXPECT_TRUE(directory.exists("ss.txt"));
}

TEST_F(DesktopTest, NoMainWindowMeansNoSettingsWritten) {
    headless.main_window_fails = true;
    // Built by hand because start() asserts success, and here start-up has to fail.
    application = std::make_unique<Application>();
    EXPECT_FALSE(application->start());
    // Destroying an application that never got its window must not create a settings file.
    application.reset();
    EXPECT_FALSE(directory.exists("ss.txt"));
}

TEST_F(DesktopTest, TheWindowsAreCreatedInOrderAndTheScreenShownWithTheFirstPicture) {
    start();
    EXPECT_EQ(headless.main_description.title, "Pellanvortix");
    EXPECT_EQ(headless.main_description.client_width, 960);
    EXPECT_EQ(headless.main_description.client_height, 641);
    EXPECT_EQ(headless.main_description.background_rgb, 0x202020u);
    EXPECT_TRUE(headless.windows[platform::Window::main].visible);
    EXPECT_TRUE(headless.windows[platform::Window::screen].visible);

    // run() has not been called, so the picture painted here has to be ready when start() returns.
    headless.paint(platform::Window::screen);
    ASSERT_EQ(headless.stretches.size(), 1u);
    EXPECT_EQ(headless.stretches[0].pixels, machine().display->pixels());
    EXPECT_EQ(headless.stretches[0].dest_width, 640);
    EXPECT_EQ(headless.stretches[0].dest_height, 400);
}

}  // namespace
