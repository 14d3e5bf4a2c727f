// What the main window shows and hands on: the status lines, the keys, the sound's buffer
// notices, and the screen window's placements.
#include <functional>
#include <vector>

#include "tests/host/desktop/desktop_fixture.h"

namespace {

using namespace command;

// Appended after the file name whatever its length, not padding to a fixed width. The parentheses
// matter: braces would make a string of two characters.
const std::string blanks(20, ' ');

}  // namespace

TEST_F(DesktopTest, StatusLinesWithoutTapes) {
    start();
    // With nothing pressed, the ten keyboard rows read ff and the last key down and up read 00:00.
    EXPECT_EQ(status_lines(), (std::vector<std::string>{
                                  "CPU:  0.0/FPS:  0.0/00:00 Read File:" + blanks,
                                  "ff ff ff ff ff ff ff ff ff ff 0 0 Save File:" + blanks,
                              }));
    const auto drawings = headless.paint(platform::Window::main);
    ASSERT_EQ(drawings.size(), 2u);
    // The lines start 32 and 16 pixels above the bottom, at 609 and 625. Both rectangles run down
    // to 641, so the first covers the second's area too, and the second has to be painted after
    // it.
    EXPECT_EQ(drawings[0].rect, (platform::Rect{0, 641 - 32, 960, 641}));
    EXPECT_EQ(drawings[1].rect, (platform::Rect{0, 641 - 16, 960, 641}));
    EXPECT_EQ(drawings[0].text_rgb, 0x00FF00u);
    EXPECT_EQ(drawings[0].background_rgb, 0x202020u);
}

TEST_F(DesktopTest, StatusLinesShowTheMetersKeysRowsSoundAndTapes) {
    start();
    directory.write("game.mzt", std::vector<uint8_t>(200, 0));
    headless.file_dialog_answers.push_back(directory.file("game.mzt"));
    command(LOAD_MZT);
    headless.file_dialog_answers.push_back(directory.file("saved.mzt"));
    command(SAVE_MZT);
    host.cpu_percent = 99.94;
    host.fps = 12.5;
    machine().keyboard->last_row_bits[4] = 0x7F;
    host.sound_buffers_played = 25;
    machine().sound->last_synthesis_time_us = (int64_t{1} << 32) + 3'500'000;  // only the low 32 bits count

    send(platform::WM_KEYDOWN, 0x41);
    EXPECT_EQ(status_lines(), (std::vector<std::string>{
                                  "CPU: 99.9/FPS: 12.5/41:00 Read File:game.mzt 0.0s" + blanks,
                                  "ff ff ff ff 7f ff ff ff ff ff 2 3 Save File:saved.mzt" + blanks,
                              }));
    send(platform::WM_KEYUP, 0x41);
    EXPECT_EQ(status_lines()[0].substr(0, 26), "CPU: 99.9/FPS: 12.5/41:41 ");

    // The motor switched on through port C, the tape moved on.
    machine().deck->set_signal_place_ns(12'345'000'000);
    machine().deck->receive_signal(TapeDeck::SIG_PORT_C, TapeDeck::MOTOR_SWITCH, TapeDeck::MOTOR_SWITCH);
    EXPECT_EQ(status_lines()[0], "CPU: 99.9/FPS: 12.5/41:41 Read File:game.mzt 12.3s MOTOR" + blanks);
}

TEST_F(DesktopTest, KeysReachTheKeyboardAndAskForTheStatusLine) {
    start();
    KEYBOARD& keyboard = *machine().keyboard;
    send(platform::WM_KEYDOWN, 0x41);
    EXPECT_EQ(keyboard.key_state[0x41], 0x80);
    // A key changes only text that is painted over its own background, so the window is
    // invalidated without being erased.
    EXPECT_EQ(headless.windows[platform::Window::main].erase, false);
    EXPECT_GT(headless.windows[platform::Window::main].invalidations, 0);
    send(platform::WM_KEYUP, 0x41);
    EXPECT_EQ(keyboard.key_state[0x41], 0);

    // Alt combinations go to the machine too.
    send(platform::WM_SYSKEYDOWN, 0x42);
    EXPECT_EQ(keyboard.key_state[0x42], 0x80);
    EXPECT_EQ(host.last_key_down, 0x42);
    send(platform::WM_SYSKEYUP, 0x42);
    EXPECT_EQ(keyboard.key_state[0x42], 0);
    EXPECT_EQ(host.last_key_up, 0x42);
}

TEST_F(DesktopTest, LosingTheFocusReleasesEveryHeldKey) {
    start();
    send(platform::WM_KEYDOWN, 0x10);
    send(platform::WM_KEYDOWN, 0x41);
    send(platform::WM_KEYDOWN, 0x31);
    send(platform::WM_KILLFOCUS);
    EXPECT_TRUE(machine().keyboard->held_keys().empty());
    // The whole table is checked as well as held_keys(), so a key dropped from the list but still
    // marked as down would be found.
    for (int code = 0; code < 256; ++code) EXPECT_EQ(machine().keyboard->key_state[code], 0) << code;
}

TEST_F(DesktopTest, EachBufferNoticeRefillsTheOutputAndCountsIt) {
    start();
    ASSERT_EQ(headless.wave_queue.size(), 2u);
    headless.play_next_buffer();
    headless.play_next_buffer();
    // The notices wait as messages, and a buffer is refilled when its notice is dispatched, so the
    // queue is emptied before anything is counted.
    while (headless.message_waiting()) {
        platform::Message message;
        if (headless.get_message(message)) headless.dispatch_message(message);
    }
    EXPECT_EQ(host.sound_buffers_played, 2);
    EXPECT_EQ(headless.wave_queue.size(), 2u) << "two buffers stay queued";
}

// The window's place and size with the size of the picture in it. The window is 2 pixels larger
// each way, as in 642 x 402 around 640 x 400.
struct Placement {
    int32_t x, y, width, height, blit_width, blit_height;
    bool operator==(const Placement&) const = default;
};

Placement screen_placement(platform::HeadlessPlatform& headless) {
    const platform::Rect& at = headless.windows[platform::Window::screen].placement;
    return {at.left, at.top, at.width(), at.height(), host.blit_width, host.blit_height};
}

TEST_F(DesktopTest, TheScreenWindowIsCentredDoubledOrStretched) {
    start();
    // Centred in the 960 x 609 above the status lines using the window's size: (960 - 642) / 2 =
    // 159 and (609 - 402) / 2 = 103, rounded down.
    EXPECT_EQ(screen_placement(headless), (Placement{159, 103, 642, 402, 640, 400}));
    command(STRETCH);
    EXPECT_EQ(screen_placement(headless), (Placement{0, 0, 962, 602, 960, 600}));
    command(STRETCH);
    // Centred using the picture's size instead: (960 - 640) / 2 = 160 and (609 - 400) / 2 = 104,
    // so going to stretched and back does not return to the starting place.
    EXPECT_EQ(screen_placement(headless), (Placement{160, 104, 642, 402, 640, 400}))
        << "the command centres the picture, not the window";
}

TEST_F(DesktopTest, AStretchedStartFillsTheClientWidth) {
    // The third character is the stretch setting.
    start("0010");
    EXPECT_EQ(screen_placement(headless), (Placement{0, 0, 962, 602, 960, 600}));
    headless.paint(platform::Window::screen);
    ASSERT_FALSE(headless.stretches.empty());
    EXPECT_EQ(headless.stretches.back().dest_width, 960);
    EXPECT_EQ(headless.stretches.back().dest_height, 600);
}

// A box or dialog takes the keyboard: a key held as it opens is let go first, as a focus loss
// lets it go, or its release would go to the box and the machine would see it held for ever.
TEST_F(DesktopTest, EveryModalLetsGoOfTheKeysHeldAsItOpens) {
    start();
    const std::vector<std::function<void()>> modals = {
        [this] { command(command::ABOUT); },
        [this] { command(command::VOLUME); },
        [this] { command(command::LOAD_MZT); },
        [this] { command(command::SAVE_STATE_FILE); },
        [] { platform::current().message_box(platform::Window::main, "End of a tape", "Pellanvortix",
                                             platform::Buttons::ok, platform::Icon::none); },
    };
    for (size_t i = 0; i < modals.size(); ++i) {
        send(platform::WM_KEYDOWN, 0x0D);
        ASSERT_EQ(machine().keyboard->key_state[0x0D], 0x80);
        modals[i]();
        EXPECT_TRUE(machine().keyboard->held_keys().empty()) << "modal " << i;
        EXPECT_EQ(machine().keyboard->key_state[0x0D], 0) << "modal " << i;
    }
}

TEST_F(DesktopTest, F10OpensTheMenuBarAndReachesNoMachineKey) {
    start();
    send(platform::WM_KEYDOWN, 0x79);
    EXPECT_EQ(headless.menu_bar_openings, 1);
    EXPECT_EQ(machine().keyboard->key_state[0x79], 0);
    send(platform::WM_KEYUP, 0x79);
    send(platform::WM_KEYDOWN, 0x79);
    EXPECT_EQ(headless.menu_bar_openings, 2) << "each press opens it";
}
