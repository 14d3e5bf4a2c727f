// The desktop layer on a real X server: the test program platform_smoke prints every message
// its window procedures get, and its windows are read back with ImageMagick.
#include <glib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "platform/desktop/desktop_platform.h"
#include "tests/platform/window_test_support.h"
#include "tests/support/case_name.h"
#include "tests/support/temporary_directory.h"

namespace {

using namespace window_test;

constexpr const char* TITLE = "^Pellanvortix platform test$";
constexpr int CLIENT_WIDTH = 960;
constexpr int CLIENT_HEIGHT = 641;
constexpr uint32_t BACKGROUND = 0x202020;
constexpr uint32_t BORDER = 0x000000;

// The smoke program's picture: display line y, column x.
uint32_t picture_pixel(int x, int y) {
    return static_cast<uint32_t>(((x & 0xFF) << 16) | ((y & 0xFF) << 8) | (((x >> 8) << 7) | 0x40));
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

// Whether `expected` appear in `lines` in this order (other lines may come between).
bool in_order(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
    auto line = lines.begin();
    for (const std::string& wanted : expected) {
        line = std::find(line, lines.end(), wanted);
        if (line == lines.end()) return false;
        ++line;
    }
    return true;
}

class SmokeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(directory.path.empty()); }

    // Starts the smoke program and waits for its window, focused.
    void start(const std::vector<std::string>& arguments = {}, const std::vector<std::string>& environment = {}) {
        program.emplace_back(std::make_unique<Program>(SMOKE_PATH, arguments, directory.file("smoke"), environment));
        ASSERT_TRUE(program.back()->wait_for_output("READY")) << program.back()->errors();
        window = find_window(TITLE);
        ASSERT_FALSE(window.empty());
        ASSERT_TRUE(focus(window));
    }

    Program& smoke() { return *program.front(); }

    // The lines printed since the last call.
    std::vector<std::string> new_lines() {
        const std::string output = smoke().output();
        const std::string fresh = output.substr(std::min(seen, output.size()));
        seen = output.size();
        return lines_of(fresh);
    }

    // Runs xdotool with `arguments` and answers the lines printed once `last` has come.
    std::vector<std::string> lines_after(const std::string& arguments, const std::string& last) {
        new_lines();
        EXPECT_TRUE(xdotool(arguments));
        EXPECT_TRUE(smoke().wait_for_output(last, 5s));
        std::this_thread::sleep_for(100ms);  // lines that would follow it
        return new_lines();
    }

    Picture screenshot() {
        Picture picture = capture(window, directory.file("screen.ppm"));
        const Geometry geometry = window_geometry(window);
        EXPECT_EQ(picture.width, geometry.width);
        EXPECT_EQ(picture.height, geometry.height);
        if (picture.width != geometry.width || picture.height != geometry.height) picture = {};
        return picture;
    }

    TemporaryDirectory directory;
    std::deque<std::unique_ptr<Program>> program;
    std::string window;
    size_t seen = 0;
};

// --- the tool window ------------------------------------------------------------------------

constexpr const char* TOOL_TITLE = "^Pellanvortix tool test$";
constexpr int TOOL_CLIENT_HEIGHT = 200;

TEST_F(SmokeTest, PlatformToolWindowDrawsItsPictureAndTellsOfButtonsClicksAndKeys) {
    start({"--tool"});
    const std::string tool = find_window(TOOL_TITLE);
    ASSERT_FALSE(tool.empty());
    const Geometry geometry = window_geometry(tool);
    EXPECT_EQ(geometry.width, 400);
    const int client_top = geometry.height - TOOL_CLIENT_HEIGHT;
    ASSERT_GT(client_top, 10) << "the buttons are above the client area";

    const Picture picture = capture(tool, directory.file("tool.ppm"));
    ASSERT_EQ(picture.height, geometry.height);
    EXPECT_EQ(picture.at(2, client_top + 2), 0x102030u);
    for (auto [x, y] : {std::pair{0, 0}, {7, 0}, {3, 5}, {7, 7}}) {
        const uint32_t expected = static_cast<uint32_t>(0x100000 * (x + 1) + 0x10 * (y + 1));
        for (auto [dx, dy] : {std::pair{0, 0}, {1, 1}}) {
            EXPECT_EQ(picture.at(10 + 2 * x + dx, client_top + 20 + 2 * y + dy), expected) << x << "," << y;
        }
    }

    std::vector<std::string> lines = lines_after("mousemove --window " + tool + " 12 " + std::to_string(client_top / 2) +
                                                     " click 1",
                                                 "TOOL COMMAND 11");
    EXPECT_TRUE(in_order(lines, {"TOOL COMMAND 11"}));
    lines = lines_after("mousemove --window " + tool + " 50 " + std::to_string(client_top + 30) + " click 1",
                        "TOOL CLICK 50,30");
    EXPECT_TRUE(in_order(lines, {"TOOL CLICK 50,30"}));
    ASSERT_TRUE(focus(tool));
    lines = lines_after("key F5 a", "TOOL CHAR a");
    EXPECT_TRUE(in_order(lines, {"TOOL KEYDOWN 74", "TOOL KEYDOWN 41", "TOOL CHAR a"}));
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("KEYDOWN"); }))
        << "the main window heard none of them";
}

// --- the windows ---------------------------------------------------------------------------

TEST_F(SmokeTest, PlatformWindowHasTheClientSizeBelowItsMenuBar) {
    start();
    const Geometry geometry = window_geometry(window);
    EXPECT_EQ(geometry.width, CLIENT_WIDTH);
    const int menu_height = geometry.height - CLIENT_HEIGHT;
    ASSERT_GT(menu_height, 10);
    const Picture picture = screenshot();
    ASSERT_FALSE(picture.pixels.empty());
    EXPECT_NE(picture.at(0, menu_height - 1), BACKGROUND) << "the menu bar ends here";
    for (auto [x, y] : {std::pair{0, menu_height}, {CLIENT_WIDTH - 1, menu_height}, {CLIENT_WIDTH - 1, picture.height - 1},
                        {0, menu_height + 100}}) {
        EXPECT_EQ(picture.at(x, y), BACKGROUND) << x << "," << y;
    }
    EXPECT_TRUE(smoke().output().find("CREATE\nREADY") != std::string::npos) << "WM_CREATE came after creation";
}

TEST_F(SmokeTest, PlatformWindowScreenIsBorderedAndExactlyTwiceThePicture) {
    start();
    const Picture picture = screenshot();
    ASSERT_FALSE(picture.pixels.empty());
    const int top = picture.height - CLIENT_HEIGHT + 103;
    const int left = 159;
    for (int i = 0; i < 642; ++i) {
        ASSERT_EQ(picture.at(left + i, top), BORDER) << i;
        ASSERT_EQ(picture.at(left + i, top + 401), BORDER) << i;
    }
    for (int i = 0; i < 402; ++i) {
        ASSERT_EQ(picture.at(left, top + i), BORDER) << i;
        ASSERT_EQ(picture.at(left + 641, top + i), BORDER) << i;
    }
    EXPECT_EQ(picture.at(left - 1, top - 1), BACKGROUND);
    int wrong = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 640; ++x) wrong += picture.at(left + 1 + x, top + 1 + y) != picture_pixel(x / 2, y / 2);
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(SmokeTest, PlatformWindowStretchedScreenCoversTheWidthAndIsClipped) {
    start({"--stretch"});
    const Picture picture = screenshot();
    ASSERT_FALSE(picture.pixels.empty());
    const int top = picture.height - CLIENT_HEIGHT;
    EXPECT_EQ(picture.at(0, top), BORDER);
    EXPECT_EQ(picture.at(0, top + 601), BORDER);
    EXPECT_EQ(picture.at(0, top + 602), BACKGROUND);
    int wrong = 0;
    // 960 x 600 from x 1: the last column and the right border fall outside the client area.
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < CLIENT_WIDTH - 1; ++x) wrong += picture.at(1 + x, top + 1 + y) != picture_pixel(x / 3, y / 3);
    }
    EXPECT_EQ(wrong, 0);
}

TEST_F(SmokeTest, PlatformWindowAtDesktopScaleTwoIsCrisp) {
    start({}, {"GDK_SCALE=2"});
    const Geometry geometry = window_geometry(window);
    EXPECT_EQ(geometry.width, 2 * CLIENT_WIDTH);
    const Picture picture = screenshot();
    ASSERT_FALSE(picture.pixels.empty());
    const int top = picture.height - 2 * CLIENT_HEIGHT + 2 * 104;
    const int left = 2 * 160;
    EXPECT_EQ(picture.at(left - 1, top - 1), BORDER);
    int wrong = 0;
    for (int y = 0; y < 800; ++y) {
        for (int x = 0; x < 1280; ++x) wrong += picture.at(left + x, top + y) != picture_pixel(x / 4, y / 4);
    }
    EXPECT_EQ(wrong, 0) << "every picture pixel is a 4 x 4 block of device pixels, nothing blurred";
}

// --- keys ----------------------------------------------------------------------------------

struct KeyCase {
    std::string name;
    std::string xdotool;                  // what the user does
    std::vector<std::string> expected;    // lines printed, in this order
    std::vector<std::string> not_expected = {};
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class PlatformKeyTest : public SmokeTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PlatformKeyTest, ArriveAsTheProgramExpects) {
    start();
    const KeyCase& key = GetParam();
    const std::vector<std::string> lines = lines_after(key.xdotool, key.expected.back());
    EXPECT_TRUE(in_order(lines, key.expected)) << testing::PrintToString(lines);
    for (const std::string& unwanted : key.not_expected) {
        EXPECT_EQ(std::find(lines.begin(), lines.end(), unwanted), lines.end()) << unwanted;
    }
}

std::vector<std::string> press(const std::vector<std::string>& codes) {
    std::vector<std::string> lines;
    for (const std::string& code : codes) {
        lines.push_back("KEYDOWN " + code + " rshift=0");
        lines.push_back("KEYUP " + code + " rshift=0");
    }
    return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PlatformKeyTest,
    ::testing::Values(
        KeyCase{"Letters", "key a z q m", press({"41", "5A", "51", "4D"})},
        KeyCase{"Digits", "key 1 0 7", press({"31", "30", "37"})},
        KeyCase{"Punctuation", "key semicolon apostrophe comma minus period slash grave",
                press({"BA", "DE", "BC", "BD", "BE", "BF", "C0"})},
        KeyCase{"Brackets", "key bracketleft backslash bracketright equal", press({"DB", "DC", "DD", "BB"})},
        KeyCase{"FunctionKeys", "key F1 F9 F12", press({"70", "78", "7B"})},
        KeyCase{"F10OpensNoMenu", "key F10", press({"79"}), {"INITMENUPOPUP"}},
        KeyCase{"EditingKeys", "key Return Escape Tab BackSpace space Caps_Lock",
                press({"0D", "1B", "09", "08", "20", "14"})},
        KeyCase{"CursorKeys", "key Up Down Left Right Home End Prior Next Insert Delete",
                press({"26", "28", "25", "27", "24", "23", "21", "22", "2D", "2E"})},
        KeyCase{"ShiftedKeyKeepsItsCode", "key shift+a", {"KEYDOWN 10 rshift=0", "KEYDOWN 41 rshift=0"}},
        KeyCase{"ControlIsAKeyNotASignal", "key ctrl+c", {"KEYDOWN 11 rshift=0", "KEYDOWN 43 rshift=0"}},
        KeyCase{"AltCombinationsAreSystemKeys", "key alt+x",
                {"SYSKEYDOWN 12 rshift=0", "SYSKEYDOWN 58 rshift=0", "SYSKEYUP 12 rshift=0"}},
        KeyCase{"AltMnemonicOpensNoMenu", "key alt+c", {"SYSKEYDOWN 12 rshift=0", "SYSKEYDOWN 43 rshift=0"},
                {"INITMENUPOPUP"}},
        KeyCase{"RightShiftIsSeen", "keydown Shift_R key a keyup Shift_R key b",
                {"KEYDOWN 41 rshift=1", "KEYUP 10 rshift=0", "KEYDOWN 42 rshift=0"}},
        KeyCase{"AltSlashIsACommand", "key alt+slash", {"SYSKEYDOWN 12 rshift=0", "COMMAND 3"},
                {"SYSKEYDOWN BF rshift=0"}},
        KeyCase{"AltF4IsACommand", "key alt+F4", {"COMMAND 2", "DESTROY"}, {"SYSKEYDOWN 73 rshift=0"}}),
    CaseName());

TEST_F(SmokeTest, PlatformKeyAltF4EndsTheProgramWithCodeZero) {
    start();
    ASSERT_TRUE(xdotool("key alt+F4"));
    EXPECT_EQ(smoke().wait_exit(), 0);
}

// --- focus, menus, closing -------------------------------------------------------------------

TEST_F(SmokeTest, PlatformFocusLossIsReportedAndForgetsTheRightShift) {
    start();
    program.emplace_back(std::make_unique<Program>(SMOKE_PATH, std::vector<std::string>{"--title", "Other window"},
                                                   directory.file("other")));
    ASSERT_TRUE(program.back()->wait_for_output("READY"));
    const std::string other = find_window("^Other window$");
    ASSERT_FALSE(other.empty());
    // Beside ours, so that our window stays in sight.
    ASSERT_TRUE(xdotool("windowmove --sync " + other + " 1200 0"));
    ASSERT_TRUE(focus(window));
    ASSERT_TRUE(xdotool("keydown Shift_R"));
    ASSERT_TRUE(smoke().wait_for_output("KEYDOWN 10 rshift=1", 5s));
    const size_t before = smoke().output().size();
    ASSERT_TRUE(focus(other));
    ASSERT_TRUE(smoke().wait_for_output("KILLFOCUS", 5s, before));
    ASSERT_TRUE(xdotool("keyup Shift_R"));
    ASSERT_TRUE(focus(window));
    const std::vector<std::string> lines = lines_after("key a", "KEYUP 41 rshift=0");
    EXPECT_TRUE(in_order(lines, {"KEYDOWN 41 rshift=0"})) << testing::PrintToString(lines);
}

TEST_F(SmokeTest, PlatformMenuItemSendsItsCommandAfterTheMenuLoopEnds) {
    start();
    const int menu_height = window_geometry(window).height - CLIENT_HEIGHT;
    std::vector<std::string> lines =
        lines_after("mousemove --window " + window + " 30 " + std::to_string(menu_height / 2) + " click 1",
                    "INITMENUPOPUP");
    // The first item is "Check me", which WM_CREATE checked; the gray item cannot be chosen.
    lines = lines_after("key Down Return", "COMMAND 100");
    EXPECT_TRUE(in_order(lines, {"EXITMENULOOP", "COMMAND 100"})) << testing::PrintToString(lines);
}

TEST_F(SmokeTest, PlatformMenuExitEndsTheProgram) {
    start();
    const int menu_height = window_geometry(window).height - CLIENT_HEIGHT;
    lines_after("mousemove --window " + window + " 30 " + std::to_string(menu_height / 2) + " click 1",
                "INITMENUPOPUP");
    const std::vector<std::string> lines = lines_after("key Up Return", "DESTROY");
    EXPECT_TRUE(in_order(lines, {"EXITMENULOOP", "COMMAND 2", "DESTROY"})) << testing::PrintToString(lines);
    EXPECT_EQ(smoke().wait_exit(), 0);
}

// A file dragged from another window and dropped on ours, with the mouse as a user does it.
TEST_F(SmokeTest, PlatformDropOfAFileGivesItsLocalPath) {
    start();
    const std::string tape = directory.file("my tape.mzt");
    gchar* uri_text = g_filename_to_uri(tape.c_str(), nullptr, nullptr);
    const std::string uri = uri_text;
    g_free(uri_text);
    Program source(DRAG_SOURCE_PATH, {uri}, directory.file("source"));
    const std::string source_window = find_window("^Drag source$");
    ASSERT_FALSE(source_window.empty());
    ASSERT_TRUE(xdotool("windowmove --sync " + source_window + " 1200 300"));
    new_lines();
    ASSERT_TRUE(xdotool("mousemove 1300 400 mousedown 1 sleep 0.2 mousemove 1280 400 sleep 0.2 mousemove 1000 400"
                        " sleep 0.2 mousemove 480 300 sleep 0.2 mousemove 470 310 sleep 0.3 mouseup 1"));
    EXPECT_TRUE(smoke().wait_for_output("DROPFILES " + tape, 5s)) << smoke().output();
}

TEST_F(SmokeTest, PlatformLifetimeSigtermClosesTheMainWindow) {
    start();
    smoke().send_signal(SIGTERM);
    EXPECT_EQ(smoke().wait_exit(), 0);
    EXPECT_TRUE(in_order(lines_of(smoke().output()), {"CLOSE", "DESTROY"})) << smoke().output();
}

TEST_F(SmokeTest, PlatformLifetimeWithoutADisplayOneLineAndCodeTwo) {
    Program lost(SMOKE_PATH, {}, directory.file("lost"), {"DISPLAY=:65000", "WAYLAND_DISPLAY="});
    EXPECT_EQ(lost.wait_exit(), 2);
    EXPECT_EQ(lost.errors(), "platform_smoke: cannot open the display :65000\n");
    EXPECT_EQ(lost.output(), "");
}

// --- wave notices through the message loop --------------------------------------------------

TEST(PlatformLifetime, EveryPlayedBufferComesBackAsOneMessageInOrder) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<platform::DesktopPlatform> desktop = platform::DesktopPlatform::open(error);
    ASSERT_TRUE(desktop) << error;
    ASSERT_TRUE(desktop->wave_open({1, 48000, 16}));
    std::vector<int16_t> samples(3 * 4800, 0);
    std::vector<platform::WaveBuffer> buffers(3);
    for (size_t i = 0; i < buffers.size(); ++i) {
        buffers[i].data = samples.data() + i * 4800;
        buffers[i].length_bytes = 4800 * 2;
        ASSERT_TRUE(desktop->wave_prepare(buffers[i]) && desktop->wave_write(buffers[i]));
    }
    std::vector<intptr_t> notices;
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (notices.size() < 3 && std::chrono::steady_clock::now() < deadline) {
        platform::Message message;
        if (desktop->message_waiting() && desktop->get_message(message) && message.id == platform::MM_WOM_DONE) {
            EXPECT_EQ(message.window, platform::Window::main);
            notices.push_back(message.lparam);
        }
        desktop->sleep_ms(1);
    }
    EXPECT_EQ(notices, (std::vector<intptr_t>{reinterpret_cast<intptr_t>(&buffers[0]),
                                             reinterpret_cast<intptr_t>(&buffers[1]),
                                             reinterpret_cast<intptr_t>(&buffers[2])}));
    EXPECT_EQ(desktop->wave_close(), platform::WaveResult::ok);
}

}  // namespace
