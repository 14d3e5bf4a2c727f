// What a player does beside the machine's own keys, on the real window with the built-in
// monitor: the window's scales and fullscreen show the frame buffer exactly, F12 saves it as it
// is, a tape given on the command line loads, a recent tape loads again, the clipboard is typed,
// the keyboard picture opens. The program's screenshots are the reference: the runner's shows
// the same machine.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/desktop/program_window_layout.h"
#include "tests/platform/window_test_support.h"
#include "tests/rom/monitor_fixture.h"
#include "tests/support/temporary_directory.h"

namespace {

using namespace window_test;
using namespace program_window;

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(directory.path.empty());
        std::filesystem::create_directories(folder());
        for (const char* rom : {BUILTIN_IPL, BUILTIN_FONT}) {
            std::filesystem::copy_file(rom, folder() / std::filesystem::path(rom).filename());
        }
        std::filesystem::copy_file(PROGRAM_PATH, folder() / "pellanvortix");
        directory.write("hello.mzt", monitor_test::tape_record("HELLO", 0x1200, 0x1200, monitor_test::program("hello")));
    }

    std::filesystem::path folder() const { return directory.path / "program-folder"; }
    std::filesystem::path pictures() const { return directory.path / "home" / "Pictures"; }

    void start(const std::vector<std::string>& arguments = {}) {
        program = std::make_unique<Program>((folder() / "pellanvortix").string(), arguments, directory.file("program"),
                                            std::vector<std::string>{"HOME=" + (directory.path / "home").string(),
                                                                     "XDG_CONFIG_HOME=" + directory.file("config"),
                                                                     "XDG_DATA_HOME=" + directory.file("data")});
        ASSERT_TRUE(program->started());
        window = find_window(TITLE);
        ASSERT_FALSE(window.empty()) << program->errors();
        ASSERT_TRUE(focus(window));
        menu_height = window_geometry(window).height - CLIENT_HEIGHT;
        ASSERT_GT(menu_height, 10);
    }

    int exit_program() {
        EXPECT_TRUE(focus(window));
        EXPECT_TRUE(xdotool("key alt+F4"));
        const std::optional<int> code = program->wait_exit();
        return code ? *code : -1;
    }

    // F12, and the PNG it wrote, read back.
    Picture press_screenshot_key() {
        const size_t before = screenshots().size();
        EXPECT_TRUE(xdotool("key F12"));
        for (int attempt = 0; attempt < 50 && screenshots().size() == before; ++attempt) std::this_thread::sleep_for(100ms);
        const std::vector<std::filesystem::path> shots = screenshots();
        if (shots.size() == before) return {};
        return png(shots.back().string());
    }

    std::vector<std::filesystem::path> screenshots() const {
        std::vector<std::filesystem::path> shots;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(pictures(), error)) shots.push_back(entry.path());
        std::sort(shots.begin(), shots.end());
        return shots;
    }

    Picture png(const std::string& path) {
        const std::string ppm = directory.file("png.ppm");
        if (!shell("convert " + shell_quoted(path) + " -depth 8 ppm:" + shell_quoted(ppm))) return {};
        return read_ppm(ppm);
    }

    // The wrong pixels of the window's picture against the frame buffer at the largest whole
    // scale that fits the client area, centred above the two status lines in its border.
    int wrong_pixels(const Picture& frame, int& scale) {
        const Picture shown = capture(window, directory.file("window.ppm"));
        if (shown.pixels.empty() || frame.width != 320) return -1;
        const int width = shown.width;
        const int height = shown.height - menu_height;
        scale = 1;
        while (320 * (scale + 1) + 2 <= width && 200 * (scale + 1) + 34 <= height) ++scale;
        const int left = (width - (320 * scale + 2)) / 2 + 1;
        const int top = menu_height + (height - (200 * scale + 34)) / 2 + 1;
        int wrong = 0;
        for (int y = 0; y < 200 * scale; ++y) {
            for (int x = 0; x < 320 * scale; ++x) wrong += shown.at(left + x, top + y) != frame.at(x / scale, y / scale);
        }
        return wrong;
    }

    // Whether the window's geometry settles at what `done` accepts.
    bool geometry_becomes(const std::function<bool(const Geometry&)>& done) {
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (done(window_geometry(window))) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    // A menu item reached from the keyboard: F10, then the mnemonics.
    void menu(const std::string& mnemonics) {
        ASSERT_TRUE(focus(window));
        std::string keys = "key F10";
        for (const char c : mnemonics) {
            keys += " sleep 0.3 key ";
            keys += c;
        }
        ASSERT_TRUE(xdotool(keys));
        std::this_thread::sleep_for(300ms);
    }

    // The top `rows` text rows of the frame buffer once they match the runner's picture of the
    // same machine after `runner_arguments`.
    int rows_differing_from_runner(const std::vector<std::string>& runner_arguments, int rows) {
        const std::filesystem::path runner_folder = directory.path / "runner-folder";
        std::filesystem::create_directories(runner_folder);
        for (const char* rom : {BUILTIN_IPL, BUILTIN_FONT}) {
            std::filesystem::copy_file(rom, runner_folder / std::filesystem::path(rom).filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
        std::string command = shell_quoted(RUNNER_PATH) + " --dir " + shell_quoted(runner_folder.string());
        for (const std::string& argument : runner_arguments) {
            command += ' ';
            command += shell_quoted(argument);
        }
        if (!shell(command + " --screenshot " + shell_quoted(directory.file("runner.png")))) return -1;
        const Picture expected = png(directory.file("runner.png"));
        int wrong = -1;
        for (int attempt = 0; attempt < 40 && wrong != 0; ++attempt) {
            const Picture frame = press_screenshot_key();
            if (frame.width != 320 || expected.width != 320) return -1;
            wrong = 0;
            for (int y = 0; y < rows * 8; ++y) {
                for (int x = 0; x < 320; ++x) wrong += frame.at(x, y) != expected.at(x, y);
            }
            if (wrong != 0) std::this_thread::sleep_for(250ms);
        }
        return wrong;
    }

    TemporaryDirectory directory;
    std::unique_ptr<Program> program;
    std::string window;
    int menu_height = 0;
};

TEST_F(PlayerTest, ProgramPlayerEachScaleShowsTheScreenshotScaledExactly) {
    start();
    // Paused, the cursor stops blinking between the screenshot and the capture.
    ASSERT_TRUE(xdotool("key Pause"));
    for (int chosen = 1; chosen <= 4; ++chosen) {
        SCOPED_TRACE(chosen);
        menu({'w', static_cast<char>('0' + chosen)});
        ASSERT_TRUE(geometry_becomes([&](const Geometry& g) { return g.height == 200 * chosen + 34 + menu_height; }));
        const Picture frame = press_screenshot_key();
        ASSERT_EQ(frame.width, 320);
        ASSERT_EQ(frame.height, 200);
        int scale = 0;
        EXPECT_EQ(wrong_pixels(frame, scale), 0);
        EXPECT_EQ(scale, chosen);
    }
    EXPECT_EQ(exit_program(), 0);
    EXPECT_NE(read_text((folder() / "pellanvortix.conf").string()).find("scale = 4"), std::string::npos);
}

TEST_F(PlayerTest, ProgramPlayerTapeOnTheCommandLineLoadsWithTheLoadCommandAndReloadsFromTheRecentList) {
    const std::string tape = directory.file("hello.mzt");
    start({tape, "--autoload"});
    EXPECT_EQ(rows_differing_from_runner({"--frames", "400", "--load", tape, "--type", "L\\n"}, 4), 0);
    EXPECT_EQ(exit_program(), 0);
    EXPECT_NE(read_text((folder() / "pellanvortix.conf").string()).find(tape), std::string::npos);

    start();
    menu("lt1");
    ASSERT_TRUE(focus(window));
    // Each key held long enough for the monitor's scan.
    ASSERT_TRUE(xdotool("keydown l sleep 0.1 keyup l sleep 0.1 keydown Return sleep 0.1 keyup Return"));
    EXPECT_EQ(rows_differing_from_runner({"--frames", "400", "--load", tape, "--type", "L\\n"}, 4), 0);
}

TEST_F(PlayerTest, ProgramPlayerPasteTypesTheClipboardOnTheMonitor) {
    start();
    const std::string text = "10 PRINT \"HI\"\nHello, world\n";
    directory.write("clip.txt", text);
    Program clipboard("/usr/bin/xclip", {"-selection", "clipboard", "-quiet", "-loops", "1", directory.file("clip.txt")},
                      directory.file("xclip"));
    std::this_thread::sleep_for(300ms);
    menu("ip");
    EXPECT_EQ(rows_differing_from_runner({"--frames", "600", "--paste", "10 PRINT \"HI\"\\nHello, world\\n"}, 5), 0);
}

TEST_F(PlayerTest, ProgramPlayerKeyboardPictureOpens) {
    start();
    menu("hk");
    EXPECT_FALSE(find_window("^The machine's keyboard$").empty());
}

// Under a window manager: fullscreen by its key and back by the same key, and maximized.
TEST_F(PlayerTest, ProgramFullscreenAndMaximizedShowTheScreenshotScaledExactly) {
    start();
    ASSERT_TRUE(xdotool("key Pause"));
    const Geometry windowed = window_geometry(window);
    ASSERT_TRUE(xdotool("key F11"));
    ASSERT_TRUE(geometry_becomes([](const Geometry& g) { return g.width == 2560 && g.height == 1600; }));
    std::this_thread::sleep_for(300ms);
    Picture frame = press_screenshot_key();
    int scale = 0;
    EXPECT_EQ(wrong_pixels(frame, scale), 0);
    EXPECT_GE(scale, 6);
    ASSERT_TRUE(focus(window));
    ASSERT_TRUE(xdotool("key F11"));
    EXPECT_TRUE(geometry_becomes([&](const Geometry& g) { return g.width == windowed.width && g.height == windowed.height; }));

    ASSERT_TRUE(shell("wmctrl -i -r " + window + " -b add,maximized_vert,maximized_horz"));
    ASSERT_TRUE(geometry_becomes([&](const Geometry& g) { return g.width > windowed.width && g.height > windowed.height; }));
    std::this_thread::sleep_for(300ms);
    frame = press_screenshot_key();
    EXPECT_EQ(wrong_pixels(frame, scale), 0);
    EXPECT_GE(scale, 3);
}

}  // namespace
