// The desktop program's time in the user's hands under Xvfb, with the built-in monitor: a state
// saved to a slot and loaded back shows exactly the picture it was saved with, rewinding takes
// the screen back to before what was typed, and pause stops the machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/desktop/program_window_layout.h"
#include "tests/platform/window_test_support.h"
#include "tests/support/temporary_directory.h"

namespace {

using namespace window_test;
using namespace program_window;

class ProgramTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(directory.path.empty());
        const std::filesystem::path folder = directory.path / "program";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(PROGRAM_PATH, folder / "pellanvortix");
        std::filesystem::copy_file(BUILTIN_IPL, folder / "IPL.ROM");
        std::filesystem::copy_file(BUILTIN_FONT, folder / "FONT.ROM");
        program = std::make_unique<Program>((folder / "pellanvortix").string(), std::vector<std::string>{},
                                            directory.file("program"),
                                            std::vector<std::string>{"SDL_AUDIODRIVER=dummy",
                                                                     "XDG_DATA_HOME=" + directory.file("data")});
        ASSERT_TRUE(program->started());
        window = find_window(TITLE);
        ASSERT_FALSE(window.empty()) << program->errors();
        ASSERT_TRUE(focus(window));
        menu_height = window_geometry(window).height - CLIENT_HEIGHT;
        std::this_thread::sleep_for(1s);  // the banner and the prompt
    }

    // The machine's picture as the window shows it.
    std::vector<uint32_t> picture() {
        const Picture shot = capture(window, directory.file("shot.ppm"));
        std::vector<uint32_t> pixels;
        if (shot.pixels.empty()) return pixels;
        for (int y = 0; y < PICTURE_HEIGHT; ++y) {
            for (int x = 0; x < PICTURE_WIDTH; ++x) pixels.push_back(shot.at(PICTURE_LEFT + x, menu_height + PICTURE_TOP + y));
        }
        return pixels;
    }
    // The picture once it has settled after what the program was just asked to do.
    std::vector<uint32_t> settled_picture() {
        std::this_thread::sleep_for(300ms);
        return picture();
    }
    // Each key held as a person holds it, long enough for the monitor's scan.
    void type(const std::vector<std::string>& keys) {
        for (const std::string& key : keys) {
            xdotool("keydown " + key);
            std::this_thread::sleep_for(80ms);
            xdotool("keyup " + key);
            std::this_thread::sleep_for(80ms);
        }
    }
    void press(const std::string& key) { type({key}); }

    TemporaryDirectory directory;
    std::unique_ptr<Program> program;
    std::string window;
    int menu_height = 0;
};

TEST_F(ProgramTimeTest, ProgramTimeSlotLoadShowsThePictureOfSaving) {
    press("Pause");
    const std::vector<uint32_t> at_saving = settled_picture();
    ASSERT_FALSE(at_saving.empty());
    press("KP_Multiply");
    ASSERT_TRUE(std::filesystem::exists(directory.file("data") + "/pellanvortix/states/slot-1.pvstate"));
    press("Pause");
    type({"d", "0", "0", "0", "0", "Return"});
    press("Pause");
    EXPECT_NE(settled_picture(), at_saving) << "the dump changed the screen";
    press("KP_Divide");
    EXPECT_EQ(settled_picture(), at_saving);
}

TEST_F(ProgramTimeTest, ProgramTimeRewindTakesTheScreenBackBeforeTheTyping) {
    press("Pause");
    const std::vector<uint32_t> before_typing = settled_picture();
    press("Pause");
    type({"d", "0", "0", "0", "0", "Return"});
    press("Pause");
    const std::vector<uint32_t> typed = settled_picture();
    EXPECT_NE(typed, before_typing);
    press("Pause");
    // Typing took about a second; held for a second, rewinding goes back two.
    xdotool("keydown KP_Subtract");
    std::this_thread::sleep_for(1500ms);
    xdotool("keyup KP_Subtract");
    press("Pause");
    const std::vector<uint32_t> rewound = settled_picture();
    // The cursor may blink in a different phase: compare the rows below the prompt's.
    const size_t prompt_rows_end = static_cast<size_t>(PICTURE_WIDTH) * 16 * 3;
    ASSERT_EQ(rewound.size(), before_typing.size());
    EXPECT_TRUE(std::equal(rewound.begin() + prompt_rows_end, rewound.end(), before_typing.begin() + prompt_rows_end))
        << "the dump is gone again";
}

TEST_F(ProgramTimeTest, ProgramTimePauseStopsTheMachine) {
    // Running, the cursor blinks about three times a second.
    std::vector<std::vector<uint32_t>> running;
    for (int shot = 0; shot < 6; ++shot) {
        running.push_back(picture());
        std::this_thread::sleep_for(150ms);
    }
    EXPECT_TRUE(std::any_of(running.begin() + 1, running.end(), [&](const auto& p) { return p != running.front(); }));
    press("Pause");
    const std::vector<uint32_t> paused = settled_picture();
    for (int shot = 0; shot < 6; ++shot) {
        std::this_thread::sleep_for(150ms);
        EXPECT_EQ(picture(), paused) << "shot " << shot;
    }
}

}  // namespace
