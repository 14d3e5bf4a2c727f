#include "host/desktop/debug_window.h"

#include <sstream>

#include "debugger/monitor_symbols.h"
#include "debugger/symbol_files.h"
#include "host/desktop/commands.h"
#include "host/desktop/debug_layout.h"
#include "host/desktop/debug_resources.h"
#include "host/desktop/time_controls.h"
#include "host/machine.h"

namespace {

using namespace debug_layout;

constexpr uintptr_t VK_BACK = 0x08;
constexpr uintptr_t VK_RETURN = 0x0D;
constexpr uintptr_t VK_ESCAPE = 0x1B;
constexpr uintptr_t VK_PRIOR = 0x21;
constexpr uintptr_t VK_NEXT = 0x22;
constexpr uintptr_t VK_UP = 0x26;
constexpr uintptr_t VK_DOWN = 0x28;
constexpr uintptr_t VK_F4 = 0x73;
constexpr uintptr_t VK_F5 = 0x74;
constexpr uintptr_t VK_F6 = 0x75;
constexpr uintptr_t VK_F9 = 0x78;
constexpr uintptr_t VK_F10 = 0x79;
constexpr uintptr_t VK_F11 = 0x7A;
constexpr uintptr_t VK_F12 = 0x7B;

// While the machine runs, the window follows it this often.
constexpr int32_t frames_between_repaints = 15;
constexpr size_t longest_input = 200;
constexpr size_t output_kept = 500;

platform::Platform& desktop() { return platform::current(); }

}  // namespace

DebugWindow::DebugWindow(Machine& assembled, TimeControls& time_controls)
    : machine(assembled), time(time_controls), symbols(debugger::monitor_symbols(assembled.memory->rom_image)) {}

DebugWindow::~DebugWindow() { close(); }

bool DebugWindow::command(uint32_t id) {
    switch (id) {
        case debug_command::WINDOW:
            if (open) {
                close();
            } else {
                show();
            }
            return true;
        case debug_command::PAUSE:
            show();
            pause();
            return true;
        case debug_command::CONTINUE: run_on(Going::on); return true;
        case debug_command::STEP_INTO: run_on(Going::step_into); return true;
        case debug_command::STEP_OVER: run_on(Going::step_over); return true;
        case debug_command::STEP_OUT: run_on(Going::step_out); return true;
        default: return false;
    }
}

void DebugWindow::show() {
    if (open) return;
    debugger::Debugger& debug = machine.debug();
    commands = std::make_unique<debugger::Commands>(debug, &symbols);
    if (!desktop().create_tool_window(resources::debug_window(), [this](const platform::Message& m) { return procedure(m); })) {
        return;
    }
    open = true;
    debug.start_session();
    show_pc();
    repaint();
}

// The machine runs on unwatched; if the debugger had stopped it, it goes again.
void DebugWindow::close() {
    if (!open) return;
    open = false;
    machine.debugger->end_session();
    if (paused_by_stop && time.paused()) time.toggle_pause();
    paused_by_stop = false;
    desktop().check_menu_item(command::PAUSE, time.paused());
    desktop().destroy_window(platform::Window::tool);
}

bool DebugWindow::run_frame(bool draw) {
    if (open && machine.debugger->stopped()) return false;
    const bool drawn = time.frame(draw);
    if (!open) return drawn;
    if (machine.debugger->stopped()) {
        stopped_here();
    } else if (++frames_since_repaint >= frames_between_repaints) {
        frames_since_repaint = 0;
        repaint();
    }
    return drawn;
}

void DebugWindow::stopped_here() {
    if (!time.paused()) {
        time.toggle_pause();
        paused_by_stop = true;
    }
    desktop().check_menu_item(command::PAUSE, time.paused());
    show_pc();
    repaint();
    // The picture as far as the frame got.
    desktop().invalidate(platform::Window::screen, false);
}

void DebugWindow::pause() {
    machine.debugger->pause();
    if (machine.debugger->stopped()) stopped_here();
}

void DebugWindow::run_on(Going how) {
    show();
    debugger::Debugger& debug = *machine.debugger;
    switch (how) {
        case Going::on: debug.continue_running(); break;
        case Going::step_into: debug.step_into(); break;
        case Going::step_over: debug.step_over(); break;
        case Going::step_out: debug.step_out(); break;
        case Going::to_cursor: debug.run_to(cursor_address()); break;
    }
    let_the_loop_run();
}

void DebugWindow::let_the_loop_run() {
    if (time.paused()) time.toggle_pause();
    paused_by_stop = false;
    desktop().check_menu_item(command::PAUSE, time.paused());
    repaint();
}

intptr_t DebugWindow::procedure(const platform::Message& message) {
    switch (message.id) {
        case platform::WM_PAINT:
            if (open) paint_debug_window(machine, symbols, view);
            return 0;
        case platform::WM_COMMAND: command(static_cast<uint32_t>(message.wparam & 0xFFFF)); return 0;
        case platform::WM_KEYDOWN: key_down(message.wparam); return 0;
        case platform::WM_CHAR: typed(static_cast<char>(message.wparam)); return 0;
        case platform::WM_LBUTTONDOWN:
            click(static_cast<int32_t>(message.lparam & 0xFFFF), static_cast<int32_t>(message.lparam >> 16 & 0xFFFF));
            return 0;
        case platform::WM_CLOSE: close(); return 0;
        default: return desktop().default_window_procedure(message);
    }
}

void DebugWindow::key_down(uintptr_t vk) {
    switch (vk) {
        case VK_F4: run_on(Going::to_cursor); break;
        case VK_F5: run_on(Going::on); break;
        case VK_F6: pause(); break;
        case VK_F9: toggle_breakpoint(cursor_address()); break;
        case VK_F10: run_on(Going::step_over); break;
        case VK_F11: run_on(Going::step_into); break;
        case VK_F12: run_on(Going::step_out); break;
        case VK_UP: move_cursor(-1); break;
        case VK_DOWN: move_cursor(1); break;
        case VK_PRIOR: move_cursor(-DISASSEMBLY_ROWS); break;
        case VK_NEXT: move_cursor(DISASSEMBLY_ROWS); break;
        case VK_RETURN: execute_input(); break;
        case VK_ESCAPE: view.input.clear(); break;
        case VK_BACK:
            if (!view.input.empty()) view.input.pop_back();
            break;
        default: return;
    }
    repaint();
}

void DebugWindow::typed(char character) {
    if (view.input.size() >= longest_input) return;
    view.input += character;
    repaint();
}

void DebugWindow::click(int32_t x, int32_t y) {
    const int32_t line = y / LINE_HEIGHT - DISASSEMBLY_ROW;
    if (line < 0 || line >= DISASSEMBLY_ROWS) return;
    const std::vector<debugger::DisassemblyLine> lines = shown_disassembly(machine, symbols, view);
    if (x < LEFT_X + GUTTER_WIDTH) {
        toggle_breakpoint(lines[static_cast<size_t>(line)].address);
    } else {
        view.cursor = line;
    }
    repaint();
}

// "symbols FILE" adds a symbol file's names; the rest is the debugger's command language, and
// "mem ADDR" also moves the memory view there.
void DebugWindow::execute_input() {
    const std::string line = view.input;
    view.input.clear();
    say("> " + line);
    std::istringstream words(line);
    std::string first;
    std::string second;
    words >> first >> second;
    if (first == "symbols") {
        const std::string error = debugger::load_symbol_file(line.substr(line.find("symbols") + 8), symbols);
        say(error.empty() ? "symbols read: " + std::to_string(symbols.size()) + " names" : error);
        return;
    }
    const debugger::Commands::Reply reply = commands->execute(line);
    say(reply.text);
    if ((first == "mem" || first == "m" || first == "x") && !second.empty()) {
        if (const std::optional<uint16_t> address = debugger::parse_value(second, &symbols)) view.memory_address = *address;
    }
    if (reply.next == debugger::Commands::Next::run) {
        let_the_loop_run();
    } else if (reply.next == debugger::Commands::Next::quit) {
        close();
    } else {
        show_pc();
    }
}

void DebugWindow::say(const std::string& text) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) view.output.push_back(line);
    if (view.output.size() > output_kept) view.output.erase(view.output.begin(), view.output.end() - output_kept);
}

void DebugWindow::move_cursor(int32_t lines) {
    view.cursor += lines;
    for (; view.cursor < 0; ++view.cursor) {
        view.disassembly_top = debugger::disassembly_start(*machine.memory, view.disassembly_top, 1);
    }
    for (; view.cursor >= DISASSEMBLY_ROWS; --view.cursor) {
        view.disassembly_top = shown_disassembly(machine, symbols, view)[1].address;
    }
}

// PC in sight: where it is, or with a few lines before it.
void DebugWindow::show_pc() {
    const uint16_t pc = machine.cpu->next_instruction();
    for (int32_t pass = 0; pass < 2; ++pass) {
        const std::vector<debugger::DisassemblyLine> lines = shown_disassembly(machine, symbols, view);
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].address != pc) continue;
            view.cursor = static_cast<int32_t>(i);
            return;
        }
        view.disassembly_top = debugger::disassembly_start(*machine.memory, pc, LINES_BEFORE_PC);
    }
}

void DebugWindow::toggle_breakpoint(uint16_t address) {
    debugger::Debugger& debug = *machine.debugger;
    if (!debug.breakpoint_at(address)) {
        debug.add_breakpoint(address);
        return;
    }
    std::vector<int> ids;
    for (const debugger::Breakpoint& breakpoint : debug.breakpoints()) {
        if (breakpoint.address == address) ids.push_back(breakpoint.id);
    }
    for (int id : ids) debug.remove(id);
}

uint16_t DebugWindow::cursor_address() const {
    return shown_disassembly(machine, symbols, view)[static_cast<size_t>(view.cursor)].address;
}

void DebugWindow::repaint() const {
    if (open) desktop().invalidate(platform::Window::tool, false);
}
