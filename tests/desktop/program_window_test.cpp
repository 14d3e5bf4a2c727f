// The desktop program itself under Xvfb: copied into a folder of its own with Z80 programs of
// ours as its monitor ROM, started as a user starts it, typed at with xdotool and read back
// with ImageMagick.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/desktop/debug_layout.h"
#include "tests/desktop/program_window_layout.h"
#include "tests/platform/window_test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/temporary_directory.h"

namespace {

using namespace window_test;
using namespace program_window;

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(directory.path.empty()); }

    // The program, the named monitor and the byte-pattern font in a folder of their own.
    static void install(const std::filesystem::path& folder, const std::string& monitor) {
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(PROGRAM_PATH, folder / "pellanvortix");
        std::filesystem::copy_file(std::string(PROGRAM_DIR) + monitor + ".bin", folder / "IPL.ROM");
        const std::vector<uint8_t> font = byte_pattern_font();
        std::ofstream(folder / "FONT.ROM", std::ios::binary)
            .write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
    }

    void start(const std::string& monitor, const std::vector<std::string>& environment = {}) {
        install(folder(), monitor);
        program = std::make_unique<Program>((folder() / "pellanvortix").string(), std::vector<std::string>{},
                                            directory.file("program"), environment);
        ASSERT_TRUE(program->started());
        window = find_window(TITLE);
        ASSERT_FALSE(window.empty()) << program->errors();
        ASSERT_TRUE(focus(window));
        menu_height = window_geometry(window).height - CLIENT_HEIGHT;
    }

    std::filesystem::path folder() const { return directory.path / "program-folder"; }

    Picture screenshot() { return capture(window, directory.file("screen.ppm")); }

    // Key row r as the key-echo monitor shows it: its reading as the pixels of text cell r.
    std::vector<int> rows_shown() {
        const Picture picture = screenshot();
        std::vector<int> rows;
        if (picture.pixels.empty()) return rows;
        for (int row = 0; row < 10; ++row) {
            int bits = 0;
            for (int k = 0; k < 8; ++k) {
                const int x = PICTURE_LEFT + 2 * (row * 8 + k);
                bits = bits << 1 | (picture.at(x, menu_height + PICTURE_TOP) != 0 ? 1 : 0);
            }
            rows.push_back(bits);
        }
        return rows;
    }

    // The rows once they show `expected`, or as they are after a few seconds.
    std::vector<int> rows_when(const std::vector<int>& expected) {
        std::vector<int> rows;
        for (int attempt = 0; attempt < 30; ++attempt) {
            rows = rows_shown();
            if (rows == expected) break;
            std::this_thread::sleep_for(100ms);
        }
        return rows;
    }

    std::vector<uint8_t> settings_written() const {
        return read_file((folder() / "ss.txt").string());
    }

    TemporaryDirectory directory;
    std::unique_ptr<Program> program;
    std::string window;
    int menu_height = 0;
};

std::vector<int> rows_with(std::initializer_list<std::pair<int, int>> pressed) {
    std::vector<int> rows(10, 0xFF);
    for (auto [row, bits] : pressed) rows[static_cast<size_t>(row)] = bits;
    return rows;
}

const std::vector<int> NO_KEY = rows_with({});

// --- start-up --------------------------------------------------------------------------------

TEST_F(ProgramTest, ProgramStartShowsTheFirstPictureAsTheMachineDrewIt) {
    // The runner's picture of the same machine state, from a folder of its own (it writes the
    // settings file there at exit).
    const std::filesystem::path runner_folder = directory.path / "runner-folder";
    install(runner_folder, "keyecho");
    ASSERT_TRUE(shell(shell_quoted(RUNNER_PATH) + " --dir " + shell_quoted(runner_folder.string()) +
                      " --frames 30 --screenshot " + shell_quoted(directory.file("runner.png"))));
    ASSERT_TRUE(shell("convert " + shell_quoted(directory.file("runner.png")) + " -depth 8 ppm:" +
                      shell_quoted(directory.file("runner.ppm"))));
    const Picture expected = read_ppm(directory.file("runner.ppm"));
    ASSERT_EQ(expected.width, 320);
    ASSERT_EQ(expected.height, 200);

    start("keyecho");
    const Geometry geometry = window_geometry(window);
    EXPECT_EQ(geometry.width, 960);
    EXPECT_GT(menu_height, 10);
    ASSERT_EQ(rows_when(NO_KEY), NO_KEY);
    const Picture shown = screenshot();
    ASSERT_EQ(shown.height, geometry.height);
    int wrong = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) {
            wrong += shown.at(PICTURE_LEFT + x, menu_height + PICTURE_TOP + y) != expected.at(x / 2, y / 2);
        }
    }
    EXPECT_EQ(wrong, 0);
}

// The built-in monitor and font, as the build places them beside the programs.
void copy_builtin_roms(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    for (const char* rom : {BUILTIN_IPL, BUILTIN_FONT}) {
        const std::filesystem::path file(rom);
        std::filesystem::copy_file(file, folder / file.filename());
    }
}

// The program as the README's first command starts it, with the built-in monitor and font
// beside it: the banner and the prompt, and a command typed at it answered as the runner's
// machine answers the same keys.
TEST_F(ProgramTest, ProgramStartWithTheBuiltInMonitorTakesTypedCommands) {
    const std::filesystem::path runner_folder = directory.path / "runner-folder";
    copy_builtin_roms(runner_folder);
    ASSERT_TRUE(shell(shell_quoted(RUNNER_PATH) + " --dir " + shell_quoted(runner_folder.string()) +
                      " --frames 600 --type 'd0000 0008\\n' --screenshot " + shell_quoted(directory.file("runner.png"))));
    ASSERT_TRUE(shell("convert " + shell_quoted(directory.file("runner.png")) + " -depth 8 ppm:" +
                      shell_quoted(directory.file("runner.ppm"))));
    const Picture expected = read_ppm(directory.file("runner.ppm"));
    ASSERT_EQ(expected.width, 320);

    copy_builtin_roms(folder());
    std::filesystem::copy_file(PROGRAM_PATH, folder() / "pellanvortix");
    program = std::make_unique<Program>((folder() / "pellanvortix").string(), std::vector<std::string>{},
                                        directory.file("program"));
    ASSERT_TRUE(program->started());
    window = find_window(TITLE);
    ASSERT_FALSE(window.empty()) << program->errors();
    ASSERT_TRUE(focus(window));
    menu_height = window_geometry(window).height - CLIENT_HEIGHT;

    // The banner and the command's answer fill the first four text rows; the cursor blinks on
    // the fifth, so the comparison stops above it.
    const auto differences = [&](int text_rows) {
        const Picture shown = screenshot();
        if (shown.pixels.empty()) return -1;
        int wrong = 0;
        for (int y = 0; y < text_rows * 16; ++y) {
            for (int x = 0; x < 640; ++x) {
                wrong += shown.at(PICTURE_LEFT + x, menu_height + PICTURE_TOP + y) != expected.at(x / 2, y / 2);
            }
        }
        return wrong;
    };
    const auto settles_at_zero = [&](int text_rows) {
        int wrong = -1;
        for (int attempt = 0; attempt < 50 && wrong != 0; ++attempt) {
            wrong = differences(text_rows);
            if (wrong != 0) std::this_thread::sleep_for(100ms);
        }
        return wrong;
    };
    EXPECT_EQ(settles_at_zero(1), 0) << "the banner";
    // Each key held as a person holds it, long enough for the monitor's scan to see it.
    for (const char* key : {"d", "0", "0", "0", "0", "space", "0", "0", "0", "8", "Return"}) {
        ASSERT_TRUE(xdotool(std::string("keydown ") + key));
        std::this_thread::sleep_for(80ms);
        ASSERT_TRUE(xdotool(std::string("keyup ") + key));
        std::this_thread::sleep_for(80ms);
    }
    EXPECT_EQ(settles_at_zero(4), 0) << "the command line and the dump it gave";
}

TEST_F(ProgramTest, ProgramStartWithoutADisplaySaysSoInOneLine) {
    install(folder(), "keyecho");
    Program lost((folder() / "pellanvortix").string(), {}, directory.file("lost"), {"DISPLAY=:65000", "WAYLAND_DISPLAY="});
    EXPECT_EQ(lost.wait_exit(), 2);
    EXPECT_EQ(lost.errors(), "pellanvortix: cannot open the display :65000\n");
    EXPECT_FALSE(std::filesystem::exists(folder() / "ss.txt"));
}

// --help and --version answer without a display; a mistake is refused before one opens.
TEST_F(ProgramTest, ProgramStartCommandLineIsAnsweredWithoutADisplay) {
    install(folder(), "keyecho");
    const std::string missing = directory.file("missing.mzt");
    struct Case {
        std::vector<std::string> arguments;
        int exit_code;
        std::string output_start;
        std::string errors;
    };
    const std::vector<Case> cases = {
        {{"--version"}, 0, "pellanvortix 1.5\n", ""},
        {{"--help"}, 0, "Usage: pellanvortix", ""},
        {{"-h", "--version"}, 0, "Usage: pellanvortix", ""},
        {{"--fullscreen"}, 2, "", "pellanvortix: unknown option '--fullscreen' (see --help)\n"},
        {{"--help", "game.mzt"}, 0, "Usage: pellanvortix", ""},
        {{"a.mzt", "b.mzt"}, 2, "", "pellanvortix: one tape only, not also 'b.mzt' (see --help)\n"},
        {{"--autoload"}, 2, "", "pellanvortix: --autoload needs a TAPE to load (see --help)\n"},
        {{"--dir"}, 2, "", "pellanvortix: --dir needs a path (see --help)\n"},
        {{missing}, 2, "", "pellanvortix: cannot read " + missing + ": No such file or directory\n"},
        {{"--load-state", missing}, 2, "", "pellanvortix: cannot read " + missing + ": No such file or directory\n"},
        {{"--load-state", directory.path.string()}, 2, "", "pellanvortix: cannot read " + directory.path.string() + ": is a folder\n"},
        {{"--dir", missing}, 2, "", "pellanvortix: --dir: no folder " + missing + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        Program run((folder() / "pellanvortix").string(), c.arguments, directory.file("command_line"),
                    {"DISPLAY=:65000", "WAYLAND_DISPLAY="});
        EXPECT_EQ(run.wait_exit(), c.exit_code);
        EXPECT_EQ(run.output().rfind(c.output_start, 0), 0u) << run.output();
        EXPECT_EQ(run.errors(), c.errors);
    }
    EXPECT_FALSE(std::filesystem::exists(folder() / "ss.txt"));
}

// --- keys ----------------------------------------------------------------------------------

struct HeldKeyCase {
    std::string name;
    std::string keys;  // xdotool keysyms, pressed in order and released in reverse
    std::vector<int> rows;
    friend void PrintTo(const HeldKeyCase& c, std::ostream* os) { *os << c.name; }
};

class ProgramKeyTest : public ProgramTest, public ::testing::WithParamInterface<HeldKeyCase> {};

TEST_P(ProgramKeyTest, HeldHostKeysPressTheMachinesKeys) {
    start("keyecho");
    ASSERT_EQ(rows_when(NO_KEY), NO_KEY);
    const HeldKeyCase& key = GetParam();
    std::istringstream names(key.keys);
    std::vector<std::string> held;
    for (std::string name; names >> name;) held.push_back(name);
    for (const std::string& name : held) ASSERT_TRUE(xdotool("keydown " + name));
    EXPECT_EQ(rows_when(key.rows), key.rows);
    for (auto name = held.rbegin(); name != held.rend(); ++name) ASSERT_TRUE(xdotool("keyup " + *name));
    EXPECT_EQ(rows_when(NO_KEY), NO_KEY) << "a key stayed down";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ProgramKeyTest,
    ::testing::Values(HeldKeyCase{"LetterA", "a", rows_with({{4, 0x7F}})},
                      HeldKeyCase{"Return", "Return", rows_with({{0, 0xFE}})},
                      HeldKeyCase{"BackspaceIsDelete", "BackSpace", rows_with({{7, 0xBF}})},
                      HeldKeyCase{"Control", "Control_L", rows_with({{8, 0xBF}})},
                      HeldKeyCase{"RightShiftIsTheMachinesShift", "Shift_R a", rows_with({{4, 0x7F}, {8, 0xFE}})},
                      HeldKeyCase{"AltCombinationReachesTheKeyboard", "Alt_L x", rows_with({{2, 0xFE}})}),
    CaseName());

TEST_F(ProgramTest, ProgramKeyHeldWhenTheFocusGoesIsReleased) {
    start("keyecho");
    Program other(SMOKE_PATH, {"--title", "Other window"}, directory.file("other"));
    ASSERT_TRUE(other.wait_for_output("READY"));
    const std::string other_window = find_window("^Other window$");
    ASSERT_FALSE(other_window.empty());
    // Beside ours, so that our window stays in sight.
    ASSERT_TRUE(xdotool("windowmove --sync " + other_window + " 1200 0"));
    ASSERT_TRUE(focus(window));
    ASSERT_TRUE(xdotool("keydown a"));
    ASSERT_EQ(rows_when(rows_with({{4, 0x7F}})), rows_with({{4, 0x7F}}));
    ASSERT_TRUE(focus(other_window));
    EXPECT_EQ(rows_when(NO_KEY), NO_KEY);
    ASSERT_TRUE(xdotool("keyup a"));
}

// --- dialogs -------------------------------------------------------------------------------

TEST_F(ProgramTest, ProgramDialogAboutOpensWithAltSlashAndClosesWithEscapeOrEnter) {
    start("keyecho");
    for (const char* key : {"Escape", "Return"}) {
        ASSERT_TRUE(focus(window));
        ASSERT_TRUE(xdotool("key alt+slash"));
        ASSERT_FALSE(find_window("^About the Pellanvortix$").empty()) << key;
        ASSERT_TRUE(xdotool(std::string("key ") + key));
        bool closed = false;
        for (int attempt = 0; attempt < 50 && !closed; ++attempt) {
            closed = shell_output("xdotool search --onlyvisible --name '^About the Pellanvortix$'").empty();
            std::this_thread::sleep_for(100ms);
        }
        EXPECT_TRUE(closed) << key;
    }
    ASSERT_TRUE(focus(window));
    ASSERT_TRUE(xdotool("key alt+F4"));
    EXPECT_EQ(program->wait_exit(), 0);
}

// Alt+letter is the machine's, so the menus are reached with F10, then their mnemonics.
TEST_F(ProgramTest, ProgramDialogF10OpensTheMenuBarForTheKeyboard) {
    start("keyecho");
    ASSERT_TRUE(xdotool("key F10 sleep 0.3 key h sleep 0.3 key a"));
    EXPECT_FALSE(find_window("^About the Pellanvortix$").empty());
}

// A message box that opens while a key is held gets that key's release: the machine must not
// go on seeing the key held.
TEST_F(ProgramTest, ProgramDialogAMessageBoxLetsGoOfTheKeyHeldAsItOpens) {
    start("keyecho");
    ASSERT_TRUE(xdotool("keydown a"));
    ASSERT_EQ(rows_when(rows_with({{4, 0x7F}})), rows_with({{4, 0x7F}}));
    // Loading the empty current slot says so in a box.
    ASSERT_TRUE(xdotool("key KP_Divide"));
    std::string found;
    for (int attempt = 0; attempt < 50 && found.empty(); ++attempt) {
        std::istringstream ids(shell_output("xdotool search --onlyvisible --name '^Pellanvortix$'"));
        for (std::string id; ids >> id;) {
            if (id != window) found = id;
        }
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(found.empty()) << "the message box";
    ASSERT_TRUE(xdotool("keyup a"));
    ASSERT_TRUE(focus(found));
    ASSERT_TRUE(xdotool("key Return"));
    ASSERT_TRUE(focus(window));
    EXPECT_EQ(rows_when(NO_KEY), NO_KEY);
}

TEST_F(ProgramTest, ProgramDialogVolumeUpTwiceAndOkIsWrittenAtExit) {
    start("keyecho");
    ASSERT_TRUE(xdotool("mousemove --window " + window + " 30 " + std::to_string(menu_height / 2) + " click 1"));
    std::this_thread::sleep_for(300ms);
    // Clock, Mute sound, then Volume.
    ASSERT_TRUE(xdotool("key Down Down Down Return"));
    ASSERT_FALSE(find_window("^Sound volume control$").empty());
    // A button pressed by its mnemonic takes a moment to come up again.
    ASSERT_TRUE(xdotool("key alt+u sleep 0.4 key alt+u sleep 0.4 key alt+o"));
    ASSERT_TRUE(focus(window));
    ASSERT_TRUE(xdotool("key alt+F4"));
    EXPECT_EQ(program->wait_exit(), 0) << program->errors();
    EXPECT_EQ(settings_written(), (std::vector<uint8_t>{'0', '0', '0', '0', '7', 0x0D, 0x0A}));
}

// --- shutdown ------------------------------------------------------------------------------

const std::vector<uint8_t> DEFAULT_SETTINGS{'0', '0', '0', '0', '5', 0x0D, 0x0A};

TEST_F(ProgramTest, ProgramExitFromTheControlMenuWritesTheSettings) {
    start("keyecho");
    ASSERT_TRUE(xdotool("mousemove --window " + window + " 30 " + std::to_string(menu_height / 2) + " click 1"));
    std::this_thread::sleep_for(300ms);
    // Exit is the Control menu's last item.
    ASSERT_TRUE(xdotool("key Up Return"));
    EXPECT_EQ(program->wait_exit(), 0) << program->errors();
    EXPECT_EQ(settings_written(), DEFAULT_SETTINGS);
}

TEST_F(ProgramTest, ProgramExitWithAltF4WritesTheSettingsItRead) {
    std::filesystem::create_directories(folder());
    std::ofstream(folder() / "ss.txt", std::ios::binary) << "1211x";
    start("keyecho");
    ASSERT_TRUE(xdotool("key alt+F4"));
    EXPECT_EQ(program->wait_exit(), 0) << program->errors();
    EXPECT_EQ(settings_written(), (std::vector<uint8_t>{'1', '2', '1', '1', '5', 0x0D, 0x0A}));
}

TEST_F(ProgramTest, ProgramExitOnSigtermWritesTheSettings) {
    start("keyecho");
    ASSERT_EQ(rows_when(NO_KEY), NO_KEY);
    program->send_signal(SIGTERM);
    EXPECT_EQ(program->wait_exit(), 0) << program->errors();
    EXPECT_EQ(settings_written(), DEFAULT_SETTINGS);
}

// --- sound ---------------------------------------------------------------------------------

// The recorded output of the tone program: the tone's frequency over the middle of its run,
// and the silence after it.
TEST_F(ProgramTest, ProgramSoundToneReachesTheOutputAndSilenceFollowsTheGate) {
    const std::string recording = directory.file("output.raw");
    start("tonegate", {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + recording});
    std::this_thread::sleep_for(3500ms);
    program->send_signal(SIGTERM);
    ASSERT_EQ(program->wait_exit(), 0) << program->errors();

    const std::vector<uint8_t> bytes = read_file(recording);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    constexpr size_t RATE = 48000;
    const auto first = std::find_if(samples.begin(), samples.end(), [](int16_t s) { return s != 0; });
    const auto last = std::find_if(samples.rbegin(), samples.rend(), [](int16_t s) { return s != 0; });
    ASSERT_NE(first, samples.end()) << "no tone recorded";
    const size_t start_at = static_cast<size_t>(first - samples.begin());
    const size_t end_at = samples.size() - static_cast<size_t>(last - samples.rbegin());
    EXPECT_GT(end_at - start_at, RATE) << "the tone lasts about 1.4 s";
    EXPECT_GE(samples.size() - end_at, RATE / 2) << "silence after the gate closed";

    // Rising edges over the tone's middle, leaving out its first and last 0.1 s. A seam
    // between output buffers may break one period; such intervals are left out.
    std::vector<double> intervals;
    size_t previous = 0;
    for (size_t i = start_at + RATE / 10; i + RATE / 10 < end_at; ++i) {
        if (samples[i - 1] < 0 && samples[i] > 0) {
            if (previous != 0) intervals.push_back(static_cast<double>(i - previous));
            previous = i;
        }
    }
    ASSERT_GT(intervals.size(), 500u);
    const double nominal_period = RATE / (894886.25 / 1000);
    double sum = 0;
    size_t used = 0;
    for (double interval : intervals) {
        if (std::fabs(interval - nominal_period) < 2) {
            sum += interval;
            ++used;
        }
    }
    ASSERT_GT(used, intervals.size() * 9 / 10);
    const double frequency = RATE / (sum / static_cast<double>(used));
    EXPECT_NEAR(frequency, 894886.25 / 1000, 894.88625 * 0.005);
}

// --- the Debug window -----------------------------------------------------------------------

// The flicker program counts the first character cell up: ld a, (D000) at 0006, inc a at 0009,
// ld (D000), a at 000A, jr back. The Debug window's lines are found where its layout puts them.
class ProgramDebugTest : public ProgramTest {
protected:
    // A pixel of a line of the Debug window's client area, below its buttons.
    uint32_t debug_pixel(const Picture& picture, int32_t x, int32_t row) const {
        const int client_top = picture.height - debug_layout::CLIENT_HEIGHT;
        return picture.at(x, client_top + debug_layout::row_top(row) + debug_layout::LINE_HEIGHT / 2);
    }
    Picture debug_screenshot() { return capture(debug_window, directory.file("debug.ppm")); }
    // The Debug window once its status line has the colour, or as it is after a few seconds.
    Picture debug_window_when(uint32_t status_rgb) {
        Picture picture;
        for (int attempt = 0; attempt < 40; ++attempt) {
            picture = debug_screenshot();
            if (!picture.pixels.empty() &&
                debug_pixel(picture, debug_layout::CLIENT_WIDTH - 20, debug_layout::STATUS_ROW) == status_rgb) break;
            std::this_thread::sleep_for(100ms);
        }
        return picture;
    }
    // The disassembly's line with PC's colour; -1 for none.
    int32_t pc_row(const Picture& picture) const {
        for (int32_t row = debug_layout::DISASSEMBLY_ROW; row < debug_layout::DISASSEMBLY_ROW + debug_layout::DISASSEMBLY_ROWS; ++row) {
            if (debug_pixel(picture, debug_layout::LEFT_X + debug_layout::LEFT_WIDTH - 4, row) == debug_layout::PC_BACKGROUND_RGB) {
                return row;
            }
        }
        return -1;
    }
    bool gutter_marked(const Picture& picture, int32_t row) const {
        return debug_pixel(picture, debug_layout::LEFT_X + 4, row) == debug_layout::BREAKPOINT_RGB;
    }
    // The first character cell's top line on the main window's screen.
    std::vector<uint32_t> first_cell() {
        const Picture picture = screenshot();
        std::vector<uint32_t> pixels;
        if (picture.pixels.empty()) return pixels;
        for (int x = 0; x < 16; ++x) pixels.push_back(picture.at(PICTURE_LEFT + x, menu_height + PICTURE_TOP));
        return pixels;
    }
    void type_command(const std::string& line) {
        ASSERT_TRUE(xdotool("type --delay 20 " + shell_quoted(line)));
        ASSERT_TRUE(xdotool("key Return"));
    }

    std::string debug_window;
};

TEST_F(ProgramDebugTest, ProgramDebugWindowStopsAtItsBreakpointStepsAsTheDisassemblySaysAndRunsOn) {
    start("flicker");
    ASSERT_TRUE(xdotool("key alt+F12"));
    debug_window = find_window("^Pellanvortix Debugger$");
    ASSERT_FALSE(debug_window.empty()) << program->errors();
    ASSERT_TRUE(focus(debug_window));
    type_command("break 0009");

    const Picture stopped = debug_window_when(debug_layout::STOPPED_BACKGROUND_RGB);
    ASSERT_FALSE(stopped.pixels.empty());
    ASSERT_EQ(debug_pixel(stopped, debug_layout::CLIENT_WIDTH - 20, debug_layout::STATUS_ROW),
              debug_layout::STOPPED_BACKGROUND_RGB);
    const int32_t row = pc_row(stopped);
    ASSERT_GE(row, debug_layout::DISASSEMBLY_ROW) << "PC's line is marked";
    EXPECT_TRUE(gutter_marked(stopped, row)) << "and its breakpoint";
    // Kept for a person to look at.
    shell("convert ppm:" + shell_quoted(directory.file("debug.ppm")) + " " + shell_quoted(DEBUG_WINDOW_SCREENSHOT));
    const std::vector<uint32_t> cell = first_cell();
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(first_cell(), cell) << "the main window stops with the debugger";

    ASSERT_TRUE(focus(debug_window));
    ASSERT_TRUE(xdotool("key F11"));
    int32_t stepped_row = row;
    for (int attempt = 0; attempt < 30 && stepped_row == row; ++attempt) {
        std::this_thread::sleep_for(100ms);
        stepped_row = pc_row(debug_screenshot());
    }
    EXPECT_EQ(stepped_row, row + 1) << "inc a is one byte: PC goes to the next line";
    EXPECT_TRUE(gutter_marked(debug_screenshot(), row));

    type_command("delete all");
    ASSERT_TRUE(xdotool("key F5"));
    const Picture running = debug_window_when(debug_layout::RUNNING_BACKGROUND_RGB);
    EXPECT_EQ(debug_pixel(running, debug_layout::CLIENT_WIDTH - 20, debug_layout::STATUS_ROW),
              debug_layout::RUNNING_BACKGROUND_RGB);
    std::vector<uint32_t> later = first_cell();
    for (int attempt = 0; attempt < 30 && later == cell; ++attempt) {
        std::this_thread::sleep_for(100ms);
        later = first_cell();
    }
    EXPECT_NE(later, cell) << "the machine runs on and the count goes on";
}

}  // namespace
