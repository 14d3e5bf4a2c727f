// The main window's commands: what each does to the settings, the machine and the menu states.
#include "tests/host/desktop/desktop_fixture.h"

#include "tests/support/case_name.h"

namespace {

using namespace command;

// One menu scenario: the commands are sent in order, then the check marks, the host values and the
// saved text are compared. In the saved text the first character follows the clock, the second the
// frame rate, the third stretching and the fourth muting. The fifth stays 5 in these cases.
struct SettingCase {
    const char* name;
    std::vector<uint32_t> commands;
    std::string written;  // the first five bytes of ss.txt at exit
    std::vector<uint32_t> checked_items;
    std::vector<uint32_t> unchecked_items;
    uint32_t clock_hz;
    int32_t frame_skip;
    friend void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }
};

class SettingCommands : public DesktopTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(SettingCommands, ChangeTheSettingAndTheMenu) {
    const SettingCase& c = GetParam();
    start();
    for (uint32_t id : c.commands) command(id);
    for (uint32_t id : c.checked_items) EXPECT_TRUE(checked(id)) << id;
    for (uint32_t id : c.unchecked_items) EXPECT_FALSE(checked(id)) << id;
    EXPECT_EQ(machine().clock.cpu_clock_hz, c.clock_hz);
    EXPECT_EQ(host.frame_skip, c.frame_skip);
    EXPECT_EQ(exit_program(), 0);
    const std::vector<uint8_t> file = directory.read("ss.txt");
    EXPECT_EQ(std::string(file.begin(), file.begin() + 5), c.written);
}

// Clock and frame rate are exclusive choices, so picking one clears the marks of its alternatives,
// while STRETCH and MUTE_SOUND toggle and return to the start when sent twice. The frame skip is
// 60 divided by the chosen rate: 30 gives 2 and 15 gives 4.
INSTANTIATE_TEST_SUITE_P(
    Menus, SettingCommands,
    ::testing::Values(
        SettingCase{"TwoMegahertz", {CLOCK_2_MHZ}, "10005", {CLOCK_2_MHZ}, {CLOCK_3_57_MHZ}, 2000000, 1},
        SettingCase{"BackToTheStandardClock", {CLOCK_2_MHZ, CLOCK_3_57_MHZ}, "00005", {CLOCK_3_57_MHZ}, {CLOCK_2_MHZ},
                    3579545, 1},
        SettingCase{"ThirtyFrames", {MAX_30_FPS}, "01005", {MAX_30_FPS}, {MAX_60_FPS, MAX_15_FPS}, 3579545, 2},
        SettingCase{"FifteenFrames", {MAX_15_FPS}, "02005", {MAX_15_FPS}, {MAX_60_FPS, MAX_30_FPS}, 3579545, 4},
        SettingCase{"SixtyFramesAgain", {MAX_15_FPS, MAX_60_FPS}, "00005", {MAX_60_FPS}, {MAX_30_FPS, MAX_15_FPS},
                    3579545, 1},
        SettingCase{"Stretch", {STRETCH}, "00105", {STRETCH}, {}, 3579545, 1},
        SettingCase{"StretchTwice", {STRETCH, STRETCH}, "00005", {}, {STRETCH}, 3579545, 1},
        SettingCase{"Mute", {MUTE_SOUND}, "00015", {MUTE_SOUND}, {}, 3579545, 1},
        SettingCase{"MuteTwice", {MUTE_SOUND, MUTE_SOUND}, "00005", {}, {MUTE_SOUND}, 3579545, 1}),
    CaseName());

// The same command does both, depending on the current state.
TEST_F(DesktopTest, MuteStopsAndUnmuteRestoresTheSound) {
    start();
    command(MUTE_SOUND);
    EXPECT_EQ(machine().sound->muted, 1);
    command(MUTE_SOUND);
    EXPECT_EQ(machine().sound->muted, 0);
}

// A menu or a dialog silences the sound while it is open; afterwards it sounds again unless the
// user muted it.
TEST_F(DesktopTest, MenusAndDialogsMuteTheSoundWhileOpen) {
    start();
    send(platform::WM_INITMENUPOPUP);
    EXPECT_EQ(machine().sound->muted, 1);
    send(platform::WM_EXITMENULOOP);
    EXPECT_EQ(machine().sound->muted, 0);

    // With the user's mute on, closing the menu and ending both dialogs must not switch the sound
    // back on.
    command(MUTE_SOUND);
    send(platform::WM_INITMENUPOPUP);
    send(platform::WM_EXITMENULOOP);
    command(ABOUT);
    command(VOLUME);
    EXPECT_EQ(machine().sound->muted, 1) << "the user's mute stays";
    // A single command unmutes, which shows that the menu and dialogs in between did not flip the
    // user's own setting.
    command(MUTE_SOUND);
    EXPECT_EQ(machine().sound->muted, 0);
}

// Every buffer the wave output reports played is refilled and counted for the status line.
TEST_F(DesktopTest, EveryBufferDoneNoticeRefillsAndCountsOnePlayedBuffer) {
    start();
    for (int i = 1; i <= 10; ++i) {
        ASSERT_TRUE(headless.play_next_buffer());
        platform::Message message;
        while (headless.get_message(message)) headless.dispatch_message(message);
    }
    EXPECT_EQ(host.sound_buffers_played, 10);
    EXPECT_EQ(headless.wave_queue.size(), 2u);
}

TEST_F(DesktopTest, ResetReadsTheProgramDirectorysKeyAssignFileAgain) {
    start();
    directory.write("other.txt", std::string(20, '-') + "\r\n");
    // The answer is queued first because the dialog takes it while the command is being handled.
    headless.file_dialog_answers.push_back(directory.file("other.txt"));
    command(LOAD_KEY_ASSIGN);
    ASSERT_EQ(headless.file_dialogs.size(), 1u);
    EXPECT_EQ(headless.file_dialogs[0].dialog.title, "KeyAssign Data");
    EXPECT_EQ(headless.file_dialogs[0].dialog.initial_directory, host.program_directory);
    EXPECT_EQ(machine().keyboard->assign_path, directory.file("other.txt"));
    EXPECT_EQ(machine().keyboard->assign_loaded, 1);
    EXPECT_TRUE(headless.message_boxes.empty());

    command(RESET);
    EXPECT_TRUE(headless.message_boxes.empty()) << "a reset asks nothing";
    // The reset drops the file chosen in the dialog and returns to the default path. As nothing is
    // there, the loaded flag falls to 0, but without the message box that a failed LOAD_KEY_ASSIGN
    // shows.
    EXPECT_EQ(machine().keyboard->assign_path, host.program_directory + "ka.txt");
    EXPECT_EQ(machine().keyboard->assign_loaded, 0) << "there is no ka.txt in the program directory";
}

// The keyboard reports the faulty line; the desktop shows it as the reader always did.
TEST_F(DesktopTest, AFaultyKeyAssignFileIsShownInAnErrorBox) {
    directory.write("ka.txt", std::string(20, 'x') + "\r\n");
    start();
    ASSERT_EQ(headless.message_boxes.size(), 1u);
    EXPECT_EQ(headless.message_boxes[0].text, "Hex error at Line 1 in ka.txt");
    EXPECT_EQ(headless.message_boxes[0].caption, "ERROR");
    EXPECT_EQ(headless.message_boxes[0].owner, platform::Window::none);
    EXPECT_EQ(headless.message_boxes[0].buttons, platform::Buttons::ok);
}

TEST_F(DesktopTest, AKeyAssignFileThatCannotBeReadFallsBackToTheBuiltInRules) {
    start();
    // This file is not created, so the dialog returns a path that cannot be opened.
    headless.file_dialog_answers.push_back(directory.file("missing.txt"));
    command(LOAD_KEY_ASSIGN);
    ASSERT_EQ(headless.message_boxes.size(), 1u);
    EXPECT_EQ(headless.message_boxes[0].text, "setting is force default");
    EXPECT_EQ(headless.message_boxes[0].caption, "ERROR");
    // The message box belongs to no window, not even the main one.
    EXPECT_EQ(headless.message_boxes[0].owner, platform::Window::none);
    EXPECT_EQ(machine().keyboard->assign_loaded, 0);
}

TEST_F(DesktopTest, ResetRestartsTheMachine) {
    start();
    // Address 0xD000 maps to the first byte of text RAM, so the write appears in text_vram[0].
    // Both this byte and the program counter are made non-zero to show that the reset puts them
    // back to 0.
    machine().memory->write_memory8(0xD000, 0x41);
    machine().cpu->set_pc(0x1234);
    command(RESET);
    EXPECT_EQ(machine().cpu->get_pc(), 0u);
    EXPECT_EQ(machine().memory->text_vram[0], 0x00);
}

TEST_F(DesktopTest, AnUnknownCommandGoesToTheDefaultProcedure) {
    start();
    headless.defaulted.clear();
    command(12345);
    ASSERT_EQ(headless.defaulted.size(), 1u);
    EXPECT_EQ(headless.defaulted[0].window, platform::Window::main);
    EXPECT_EQ(headless.defaulted[0].id, platform::WM_COMMAND);
    EXPECT_EQ(headless.defaulted[0].wparam, 12345u);
    EXPECT_TRUE(headless.windows[platform::Window::main].created);
}

}  // namespace
