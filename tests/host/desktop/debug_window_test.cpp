// The Debug window on the headless platform, with programs/debuggee.asm of the debugger's tests
// as the monitor ROM: it opens from the Debug menu (and Alt+F12), a breakpoint set on its command
// line stops the machine there and pauses the frame loop, its keys step and run on, its lines
// show the stop, PC and the breakpoints where the layout puts them, and closing it lets the
// machine run on unwatched.
#include "host/desktop/debug_window.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/desktop/debug_layout.h"
#include "host/desktop/debug_resources.h"
#include "host/desktop/time_controls.h"
#include "tests/host/desktop/desktop_fixture.h"

namespace {

using namespace debug_layout;

constexpr uintptr_t VK_RETURN = 0x0D;
constexpr uintptr_t VK_DOWN = 0x28;
constexpr uintptr_t VK_F4 = 0x73;
constexpr uintptr_t VK_F5 = 0x74;
constexpr uintptr_t VK_F9 = 0x78;
constexpr uintptr_t VK_F11 = 0x7A;
constexpr uintptr_t VK_F12 = 0x7B;

class DebugWindowTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        std::filesystem::copy_file(DEBUGGER_PROGRAM_DIR "debuggee.bin", directory.path / "IPL.ROM");
        std::filesystem::copy_file(BUILTIN_FONT, directory.path / "FONT.ROM");
        start();
    }

    DebugWindow& window() { return application->debug_window(); }
    debugger::Debugger& debug() { return machine().debug(); }

    void to_window(uint32_t id, uintptr_t wparam = 0, intptr_t lparam = 0) {
        headless.dispatch_message({platform::Window::tool, id, wparam, lparam});
    }
    void key(uintptr_t vk) { to_window(platform::WM_KEYDOWN, vk); }
    void type(const std::string& line) {
        for (char c : line) to_window(platform::WM_CHAR, static_cast<unsigned char>(c));
        key(VK_RETURN);
    }
    // Frames as the frame loop runs them, while it is not paused.
    void run_frames(int frames) {
        for (int frame = 0; frame < frames && !application->time_controls().paused(); ++frame) window().run_frame(true);
    }

    // The lines the window draws now.
    std::vector<platform::HeadlessPlatform::TextDrawing> painted() { return headless.paint(platform::Window::tool); }
    // The line of text drawn at a row's left edge `x`.
    std::optional<platform::HeadlessPlatform::TextDrawing> at(int32_t row, int32_t x) {
        for (const auto& drawing : painted()) {
            if (drawing.rect.top == row_top(row) && drawing.rect.left == x) return drawing;
        }
        return std::nullopt;
    }
    // The disassembly's row that PC is on.
    int32_t pc_row() {
        for (const auto& drawing : painted()) {
            if (drawing.background_rgb == PC_BACKGROUND_RGB) return drawing.rect.top / LINE_HEIGHT;
        }
        return -1;
    }
    bool gutter_marked(int32_t row) {
        const auto drawing = at(row, LEFT_X);
        return drawing && drawing->background_rgb == BREAKPOINT_RGB;
    }
};

TEST_F(DebugWindowTest, OpensFromTheMenuWithItsButtonsAndStartsASession) {
    EXPECT_EQ(headless.main_description.menu.back().text, "Debug(&G)") << "after the program's other menus";
    EXPECT_TRUE(std::any_of(headless.main_description.accelerators.begin(), headless.main_description.accelerators.end(),
                            [](const platform::Accelerator& a) { return a.command == debug_command::WINDOW && a.key == 0x7B && a.alt; }));
    command(debug_command::WINDOW);
    ASSERT_TRUE(headless.windows[platform::Window::tool].created);
    EXPECT_EQ(headless.tool_description.title, "Pellanvortix Debugger");
    EXPECT_EQ(headless.tool_description.buttons.size(), 5u);
    EXPECT_TRUE(debug().session_on());
    command(debug_command::WINDOW);
    EXPECT_FALSE(headless.windows[platform::Window::tool].created);
    EXPECT_FALSE(debug().session_on());
}

TEST_F(DebugWindowTest, ABreakpointSetOnItsCommandLineStopsTheMachineThereAndPausesTheLoop) {
    command(debug_command::WINDOW);
    type("break 0050");
    run_frames(3);
    ASSERT_TRUE(debug().stopped());
    EXPECT_EQ(machine().cpu->next_instruction(), 0x0050);
    EXPECT_TRUE(application->time_controls().paused());
    EXPECT_TRUE(checked(command::PAUSE));
    const auto status = at(STATUS_ROW, 0);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text.substr(0, 39), " Stopped: breakpoint 1 at 0050 (hit 1),");
    EXPECT_EQ(status->background_rgb, STOPPED_BACKGROUND_RGB);
    const int32_t row = pc_row();
    ASSERT_GE(row, DISASSEMBLY_ROW);
    EXPECT_EQ(at(row, DISASSEMBLY_TEXT_X)->text.substr(0, 26), "=> 0050  78           ld a");
    EXPECT_TRUE(gutter_marked(row));
    const uint64_t instructions = debug().instructions_run();
    run_frames(3);
    EXPECT_EQ(debug().instructions_run(), instructions) << "the loop stands while the debugger holds the machine";
}

TEST_F(DebugWindowTest, StepMovesPcToTheNextLineAndContinueRunsOn) {
    command(debug_command::WINDOW);
    type("break 0050");
    run_frames(3);
    const int32_t row = pc_row();
    key(VK_F11);
    EXPECT_FALSE(application->time_controls().paused());
    run_frames(3);
    EXPECT_EQ(machine().cpu->next_instruction(), 0x0051);
    EXPECT_EQ(pc_row(), row + 1);
    EXPECT_TRUE(gutter_marked(row));
    EXPECT_FALSE(gutter_marked(row + 1));
    key(VK_F5);
    run_frames(2);
    EXPECT_EQ(debug().last_stop().reason, debugger::StopReason::breakpoint) << "the loop comes round again";
    EXPECT_EQ(debug().breakpoints()[0].hits, 2u);
    type("delete all");
    key(VK_F5);
    run_frames(3);
    EXPECT_FALSE(debug().stopped());
    EXPECT_EQ(at(STATUS_ROW, 0)->background_rgb, RUNNING_BACKGROUND_RGB);
}

TEST_F(DebugWindowTest, TheCursorsKeysAndTheGutterSetBreakpointsAndRunToALine) {
    command(debug_command::WINDOW);
    type("until 0045");  // start+1: ld sp; im 1 and xor a follow
    run_frames(3);
    ASSERT_TRUE(debug().stopped());
    const int32_t row = pc_row();
    key(VK_DOWN);
    key(VK_DOWN);
    key(VK_F9);
    EXPECT_TRUE(gutter_marked(row + 2));
    key(VK_F9);
    EXPECT_FALSE(gutter_marked(row + 2));
    to_window(platform::WM_LBUTTONDOWN, 0, static_cast<intptr_t>(row_top(row + 1) + 3) << 16 | (LEFT_X + 2));
    EXPECT_TRUE(gutter_marked(row + 1));
    ASSERT_EQ(debug().breakpoints().size(), 1u);
    key(VK_F4);  // to the cursor, two lines below PC, past the breakpoint
    run_frames(3);
    EXPECT_EQ(pc_row(), row + 1);
    EXPECT_EQ(debug().last_stop().reason, debugger::StopReason::breakpoint);
    key(VK_DOWN);  // a stop puts the cursor on PC
    key(VK_F4);
    run_frames(3);
    EXPECT_EQ(pc_row(), row + 2);
    EXPECT_EQ(debug().last_stop().reason, debugger::StopReason::run_to);
}

TEST_F(DebugWindowTest, TheMemoryViewShowsTheVideoRamsCodesAsTheFontsGlyphs) {
    command(debug_command::WINDOW);
    type("break 0064");  // after the write of 41 to D000
    run_frames(3);
    ASSERT_TRUE(debug().stopped());
    headless.pictures_drawn.clear();
    painted();
    ASSERT_EQ(headless.pictures_drawn.size(), static_cast<size_t>(MEMORY_ROWS));
    const auto& first_row = headless.pictures_drawn.front();
    EXPECT_EQ(first_row.x, MEMORY_CHARACTERS_X);
    EXPECT_EQ(first_row.y, row_top(MEMORY_ROW));
    EXPECT_EQ(first_row.scale, GLYPH_SCALE);
    const auto& font = machine().display->font_rom;
    for (int line = 0; line < 8; ++line) {
        for (int x = 0; x < 8; ++x) {
            const bool lit = font[0x41 * 8 + static_cast<size_t>(line)] >> (7 - x) & 1;
            EXPECT_EQ(first_row.pixels[static_cast<size_t>(line * 64 + x)], lit ? 0xFFFFFFu : 0u) << line << "," << x;
        }
    }
    type("mem 8000");
    headless.pictures_drawn.clear();
    painted();
    EXPECT_TRUE(headless.pictures_drawn.empty()) << "plain RAM as text";
}

TEST_F(DebugWindowTest, ClosingItWhileStoppedLetsTheMachineRunOnUnwatched) {
    command(debug_command::PAUSE);
    ASSERT_TRUE(application->time_controls().paused());
    to_window(platform::WM_CLOSE);
    EXPECT_FALSE(headless.windows[platform::Window::tool].created);
    EXPECT_FALSE(application->time_controls().paused());
    EXPECT_FALSE(debug().session_on());
    const int64_t before = machine().clock.now_us();
    run_frames(2);
    EXPECT_GT(machine().clock.now_us(), before);
}

TEST_F(DebugWindowTest, ItsCommandLineAnswersAndReadsSymbolFiles) {
    command(debug_command::WINDOW);
    type("symbols " DEBUGGER_PROGRAM_DIR "debuggee.labels");
    type("break inner");
    type("bogus");
    const auto output = at(OUTPUT_ROW + 5, LEFT_X);
    ASSERT_TRUE(output);
    EXPECT_EQ(output->text, "no command 'bogus' (help lists them)");
    run_frames(3);
    EXPECT_EQ(machine().cpu->next_instruction(), 0x0098);
    key(VK_F12);
    run_frames(3);
    EXPECT_EQ(machine().cpu->next_instruction(), 0x0096) << "stepped out to after_inner";
}

}  // namespace
