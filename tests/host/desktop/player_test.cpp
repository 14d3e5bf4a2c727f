// The player's commands on the headless platform: scales, fullscreen, screenshots, recent
// tapes, paste, the gamepad and the keyboard picture.
#include <algorithm>
#include <filesystem>

#include "host/desktop/keyboard_picture.h"
#include "host/desktop/screenshot.h"
#include "host/host_state.h"
#include "platform/desktop/sdl_gamepads.h"
#include "tests/host/desktop/desktop_fixture.h"
#include "tests/platform/virtual_pad.h"
#include "tests/support/run_program.h"

namespace {

using namespace command;

platform::Rect placement(platform::HeadlessPlatform& headless) { return headless.windows[platform::Window::screen].placement; }

TEST_F(DesktopTest, EachScaleSizesTheWindowAndThePictureFollowsAResize) {
    start();
    for (int32_t scale = 1; scale <= 4; ++scale) {
        command(SCALE_1 + static_cast<uint32_t>(scale - 1));
        EXPECT_EQ(headless.main_client, (platform::Rect{0, 0, 320 * scale + 2, 200 * scale + 34})) << scale;
        EXPECT_EQ(placement(headless), (platform::Rect{0, 0, 320 * scale + 2, 200 * scale + 2})) << scale;
        EXPECT_EQ(host.blit_width, 320 * scale);
        EXPECT_TRUE(checked(SCALE_1 + static_cast<uint32_t>(scale - 1)));
    }
    // A window the user made larger: the largest whole scale that fits, centred.
    headless.set_client_size(1000, 700);
    EXPECT_EQ(placement(headless), (platform::Rect{19, 33, 19 + 962, 33 + 602}));
    EXPECT_TRUE(checked(SCALE_1 + 2));
    command(FULLSCREEN);
    EXPECT_TRUE(headless.fullscreen());
    EXPECT_TRUE(checked(FULLSCREEN));
    EXPECT_EQ(host.blit_width, 320 * 5) << "1920 x 1080 fits five times";
    command(FULLSCREEN);
    EXPECT_FALSE(headless.fullscreen());
    EXPECT_EQ(headless.main_client, (platform::Rect{0, 0, 1000, 700}));
    EXPECT_EQ(exit_program(), 0);
    EXPECT_NE(read_text(directory.file("pellanvortix.conf")).find("scale = 4"), std::string::npos);
}

TEST_F(DesktopTest, TheScreenshotKeyWritesTheFrameBufferWithATimedName) {
    setenv("HOME", directory.file("home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", directory.file("config").c_str(), 1);
    start();
    EXPECT_EQ(pictures_folder(), directory.file("home") + "/Pictures/");
    std::filesystem::create_directories(directory.file("config"));
    directory.write("config/user-dirs.dirs", "# made by xdg-user-dirs\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(pictures_folder(), directory.file("home") + "/Bilder/");
    send(platform::WM_KEYDOWN, 0x7B);
    send(platform::WM_KEYUP, 0x7B);
    send(platform::WM_KEYDOWN, 0x7B);
    const std::vector<std::string> shots = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory.file("home") + "/Bilder")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].rfind("pellanvortix-", 0), 0u);
    EXPECT_NE(host.status_message.find("Screenshot: " + directory.file("home") + "/Bilder/pellanvortix-"), std::string::npos);
    EXPECT_EQ(screenshot_name(0).size(), std::string("pellanvortix-19700101-000000.png").size());
}

TEST_F(DesktopTest, ALoadedTapeIsFirstAmongTheRecentTapesAndLoadsAgainFromThere) {
    directory.write("a.mzt", std::vector<uint8_t>(128 + 4, 0x01));
    directory.write("b&c.mzt", std::vector<uint8_t>(128 + 4, 0x01));
    start();
    EXPECT_FALSE(headless.menu_shown.at(RECENT_TAPE_1));
    EXPECT_FALSE(enabled(CLEAR_RECENT_TAPES));
    headless.dispatch_message({platform::Window::main, platform::WM_DROPFILES, 0, 0, directory.file("a.mzt")});
    headless.dispatch_message({platform::Window::main, platform::WM_DROPFILES, 0, 0, directory.file("b&c.mzt")});
    EXPECT_EQ(headless.menu_texts.at(RECENT_TAPE_1), "&1 " + directory.file("b&&c.mzt"));
    EXPECT_EQ(headless.menu_texts.at(RECENT_TAPE_1 + 1), "&2 " + directory.file("a.mzt"));
    EXPECT_TRUE(headless.menu_shown.at(RECENT_TAPE_1 + 1));
    EXPECT_FALSE(headless.menu_shown.at(RECENT_TAPE_1 + 2));
    command(RECENT_TAPE_1 + 1);
    EXPECT_EQ(machine().memory->tape.read_tape_path, directory.file("a.mzt"));
    EXPECT_EQ(headless.menu_texts.at(RECENT_TAPE_1), "&1 " + directory.file("a.mzt"));
    EXPECT_TRUE(enabled(LOAD_EJECT));
    EXPECT_EQ(exit_program(), 0);
    EXPECT_NE(read_text(directory.file("pellanvortix.conf")).find(directory.file("b&c.mzt")), std::string::npos);

    start();
    EXPECT_EQ(headless.menu_texts.at(RECENT_TAPE_1), "&1 " + directory.file("a.mzt")) << "kept in the settings";
    command(CLEAR_RECENT_TAPES);
    EXPECT_FALSE(headless.menu_shown.at(RECENT_TAPE_1));
    EXPECT_EQ(exit_program(), 0);
    EXPECT_EQ(read_text(directory.file("pellanvortix.conf")).find("a.mzt"), std::string::npos);
}

TEST_F(DesktopTest, PasteTypesTheClipboardAndCountsWhatItSkips) {
    start();
    headless.clipboard = "Ab~\n";
    command(PASTE_TEXT);
    EXPECT_EQ(host.status_message, "Pasting 3 characters, 1 skipped (no key bears them)");
}

TEST_F(DesktopTest, AGamepadButtonPressesItsKeyAndTheDialogChangesIt) {
    start();
    send(platform::WM_GAMEPAD, static_cast<uintptr_t>(platform::PadButton::a), 1);
    EXPECT_EQ(machine().keyboard->key_state[0x20], 0x80) << "A is Space by default";
    send(platform::WM_GAMEPAD, static_cast<uintptr_t>(platform::PadButton::a), 0);
    EXPECT_EQ(machine().keyboard->key_state[0x20], 0);
    send(platform::WM_GAMEPAD, static_cast<uintptr_t>(platform::PadButton::x), 1);
    EXPECT_TRUE(machine().keyboard->held_keys().empty()) << "X presses nothing by default";

    // X's key one step on from none: the first key the rules use, whatever it is.
    headless.dialog_scripts.push_back({{platform::HeadlessPlatform::DialogAction::Kind::command, 2200 + 6, 0},
                                       {platform::HeadlessPlatform::DialogAction::Kind::command, platform::IDOK, 0}});
    command(GAMEPAD_KEYS);
    send(platform::WM_GAMEPAD, static_cast<uintptr_t>(platform::PadButton::x), 1);
    ASSERT_EQ(headless.dialogs.size(), 1u);
    EXPECT_EQ(machine().keyboard->held_keys().size(), 1u);
    EXPECT_EQ(exit_program(), 0);
    EXPECT_NE(read_text(directory.file("pellanvortix.conf")).find("gamepad.x = "), std::string::npos);
}

// The whole way from a pad, one of SDL's virtual ones, to the key matrix.
TEST_F(DesktopTest, AVirtualPadPressesTheMappedKey) {
    start();
    platform::desktop::SdlGamepads gamepads;
    const auto poll = [&] {
        gamepads.poll([&](platform::PadButton button, bool down) {
            send(platform::WM_GAMEPAD, static_cast<uintptr_t>(button), down ? 1 : 0);
        });
    };
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    poll();
    pad.button(SDL_CONTROLLER_BUTTON_B, true);
    poll();
    EXPECT_EQ(machine().keyboard->key_state[0x0D], 0x80) << "B is Return by default";
    pad.detach();
    poll();
    EXPECT_EQ(machine().keyboard->key_state[0x0D], 0) << "a pad pulled out lets go";
}

TEST_F(DesktopTest, TheKeyboardPictureShowsEachKeysLegendAndHostKeys) {
    start();
    command(KEYBOARD_PICTURE);
    ASSERT_EQ(headless.dialogs.size(), 1u);
    std::vector<std::string> texts;
    for (const platform::DialogControl& control : headless.dialogs[0].description.controls) texts.push_back(control.text);
    for (const char* key : {"A\nA", "CR\nReturn", "ALPHA\nTab / F6", "; +\nEquals / Backslash"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), key), texts.end()) << key << " in " << ::testing::PrintToString(texts);
    }
    EXPECT_EQ(host_keys_of(*machine().keyboard, 1, 0), "") << "no key there";
}

}  // namespace
