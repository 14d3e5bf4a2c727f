// The desktop program itself under Xvfb for the tests of tests/desktop: installed in a folder
// of its own with one of our Z80 programs (or the built-in monitor) as its monitor, started as
// a user starts it, typed at with xdotool, its screen read back with ImageMagick, and tapes
// given to it through its Save menu or dropped on its window from another program.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/desktop/program_window_layout.h"
#include "tests/platform/window_test_support.h"
#include "tests/rom/monitor_fixture.h"
#include "tests/support/temporary_directory.h"

namespace desktop_program {

using namespace window_test;
using namespace program_window;
namespace fs = std::filesystem;

// The Save menu's place in the menu bar.
constexpr int SAVE_MENU_X = 178;

// Whether condition() comes true within the time given.
inline bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        if (condition()) return true;
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

class DesktopProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(directory.path.empty()); }

    fs::path folder() const { return directory.path / "program-folder"; }

    // The program in its folder with one of our Z80 programs as its monitor and the
    // byte-pattern font, or with the built-in monitor and font for "builtin".
    void install(const std::string& monitor) const {
        fs::create_directories(folder());
        fs::copy_file(PROGRAM_PATH, folder() / "pellanvortix");
        if (monitor == "builtin") {
            fs::copy_file(BUILTIN_IPL, folder() / "IPL.ROM");
            fs::copy_file(BUILTIN_FONT, folder() / "FONT.ROM");
        } else {
            fs::copy_file(std::string(PROGRAM_DIR) + monitor + ".bin", folder() / "IPL.ROM");
            write_bytes(folder() / "FONT.ROM", byte_pattern_font());
        }
    }

    // Starts the installed program, silent unless the environment names an audio driver, its
    // desktop files in the test's directory; with a limit, no file of it grows past that.
    void start(std::vector<std::string> environment = {}, std::optional<rlim_t> file_size_limit = {}) {
        environment.push_back("SDL_AUDIODRIVER=dummy");  // the first of a name counts
        environment.push_back("XDG_DATA_HOME=" + directory.file("desktop-data"));
        environment.push_back("XDG_CONFIG_HOME=" + directory.file("desktop-config"));
        environment.push_back("GSETTINGS_BACKEND=memory");
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        if (file_size_limit) {
            rlimit limited = saved;
            limited.rlim_cur = *file_size_limit;
            setrlimit(RLIMIT_FSIZE, &limited);
        }
        program = std::make_unique<Program>((folder() / "pellanvortix").string(), std::vector<std::string>{},
                                            directory.file("program"), environment);
        setrlimit(RLIMIT_FSIZE, &saved);
        ASSERT_TRUE(program->started());
        window = find_window(TITLE);
        ASSERT_FALSE(window.empty()) << program->errors();
        ASSERT_TRUE(focus(window));
        menu_height = window_geometry(window).height - CLIENT_HEIGHT;
    }

    Picture screenshot() { return capture(window, directory.file("screen.ppm")); }

    // Text row 0 as bytes, as a test program shows them with the byte-pattern font.
    std::vector<uint8_t> cells(int count) {
        const Picture picture = screenshot();
        std::vector<uint8_t> bytes;
        if (picture.pixels.empty()) return bytes;
        for (int cell = 0; cell < count; ++cell) {
            int bits = 0;
            for (int k = 0; k < 8; ++k) {
                bits = bits << 1 | (picture.at(PICTURE_LEFT + 2 * (cell * 8 + k), menu_height + PICTURE_TOP) != 0);
            }
            bytes.push_back(static_cast<uint8_t>(bits));
        }
        return bytes;
    }

    // The text screen under the built-in font, read back from the picture: each cell is the
    // first glyph that draws exactly its pixels in some pair of colours.
    std::string screen_text() {
        static const std::vector<uint8_t> font = read_file(BUILTIN_FONT);
        const Picture picture = screenshot();
        monitor_test::Screen screen;
        if (picture.pixels.empty() || font.size() < 2048) return {};
        for (int row = 0; row < 25; ++row) {
            std::vector<uint8_t> codes;
            for (int column = 0; column < 40; ++column) {
                const auto pixel = [&](int x, int y) {
                    return picture.at(PICTURE_LEFT + 2 * (column * 8 + x), menu_height + PICTURE_TOP + 2 * (row * 8 + y));
                };
                int found = 0xFF;  // shown as '~'
                for (int code = 0; code < 256 && found == 0xFF; ++code) {
                    std::optional<uint32_t> colour[2];
                    bool drawn = true;
                    for (int y = 0; y < 8 && drawn; ++y) {
                        for (int x = 0; x < 8 && drawn; ++x) {
                            auto& expected = colour[font[static_cast<size_t>(code * 8 + y)] >> (7 - x) & 1];
                            if (!expected) expected = pixel(x, y);
                            drawn = *expected == pixel(x, y);
                        }
                    }
                    if (drawn && (!colour[0] || !colour[1] || *colour[0] != *colour[1])) found = code;
                }
                codes.push_back(static_cast<uint8_t>(found));
            }
            screen.codes.push_back(codes);
        }
        return screen.all();
    }

    bool screen_shows(const std::string& text) {
        return eventually([&] { return screen_text().find(text) != std::string::npos; });
    }

    // Keys as a user types them, each held long enough for the monitor's scan to see it:
    // letters, digits, blanks and "\n" for Return.
    void type(const std::string& text) {
        for (char c : text) {
            const std::string key = c == '\n' ? "Return" : c == ' ' ? "space" : std::string(1, static_cast<char>(std::tolower(c)));
            ASSERT_TRUE(xdotool("keydown " + key));
            std::this_thread::sleep_for(80ms);
            ASSERT_TRUE(xdotool("keyup " + key));
            std::this_thread::sleep_for(80ms);
        }
    }

    // Save > Save MZT with the dialog's proposal taken: "save.mzt" in the program's folder.
    // (A path typed into the dialog goes through its completion, which GTK leaks now and then.)
    void choose_proposed_save_tape() {
        ASSERT_TRUE(xdotool("mousemove --window " + window + " " + std::to_string(SAVE_MENU_X) + " " +
                            std::to_string(menu_height / 2) + " click 1"));
        std::this_thread::sleep_for(300ms);
        ASSERT_TRUE(xdotool("key Down Return"));
        ASSERT_FALSE(find_window("^Data Recorder Tape$").empty());
        ASSERT_TRUE(xdotool("key Return"));
        ASSERT_TRUE(eventually([] { return shell_output("xdotool search --onlyvisible --name '^Data Recorder Tape$'").empty(); }));
        ASSERT_TRUE(focus(window));
    }

    // The tape dragged from another window and dropped on the program's, which inserts it as
    // the read tape as Load MZT does. The path needs no escapes in its URI.
    void drop_read_tape(const fs::path& tape) {
        drag_source = std::make_unique<Program>(DRAG_SOURCE_PATH, std::vector<std::string>{"file://" + tape.string()},
                                                directory.file("source"));
        const std::string source_window = find_window("^Drag source$");
        ASSERT_FALSE(source_window.empty());
        ASSERT_TRUE(xdotool("windowmove --sync " + source_window + " 1200 300"));
        ASSERT_TRUE(xdotool("mousemove 1300 400 mousedown 1 sleep 0.2 mousemove 1280 400 sleep 0.2 mousemove 1000 400"
                            " sleep 0.2 mousemove 480 300 sleep 0.2 mousemove 470 310 sleep 0.3 mouseup 1"));
        ASSERT_TRUE(focus(window));
    }

    // Once the reader shows a read that succeeded, the tape is in.
    void wait_until_the_tape_reads() {
        ASSERT_TRUE(eventually([&] {
            const std::vector<uint8_t> shown = cells(1);
            return shown.size() == 1 && shown[0] != 0;
        })) << "the tape does not read";
    }

    // Message boxes open: the windows of the program's name beside the main window, leaving out
    // the 1 x 1 one GTK keeps for taking drops.
    int message_boxes() {
        std::istringstream ids(shell_output("xdotool search --onlyvisible --name " + shell_quoted(TITLE)));
        int count = 0;
        for (std::string id; ids >> id;) count += id != window && window_geometry(id).width > 1;
        return count;
    }

    void end_with_sigterm() {
        program->send_signal(SIGTERM);
        EXPECT_EQ(program->wait_exit(), 0) << program->errors();
    }

    TemporaryDirectory directory;
    std::unique_ptr<Program> program;
    std::unique_ptr<Program> drag_source;
    std::string window;
    int menu_height = 0;
};

}  // namespace desktop_program
