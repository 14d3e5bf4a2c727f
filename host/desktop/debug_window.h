// The Debug window: a second top-level window over the machine's debugger. Opening it starts a
// debugging session, closing it ends one (and lets a stopped machine run on). The main window
// keeps running while the debugger lets the machine run and stops with it: a stop pauses the
// frame loop, and a command that lets the machine run on (the buttons, the keys, the Debug
// menu, or the command line's continue, step, next, finish, until, frame) lets it go again.
//
// Keys in the window: F5 continue, F6 pause, F10 step over, F11 step, F12 step out, F9 a
// breakpoint at the cursor's line on or off, F4 run to it; Up, Down, Page Up and Page Down
// move the cursor; whatever else is typed goes to the command line (Enter, Escape, Backspace).
// A click on a line of the disassembly puts the cursor there, in its gutter sets or clears a
// breakpoint.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "debugger/commands.h"
#include "debugger/symbols.h"
#include "host/desktop/debug_view.h"
#include "platform/platform.h"

struct Machine;
class TimeControls;

class DebugWindow {
public:
    DebugWindow(Machine& machine, TimeControls& time);
    ~DebugWindow();
    DebugWindow(const DebugWindow&) = delete;
    DebugWindow& operator=(const DebugWindow&) = delete;

    // The Debug menu's commands; false for any other command.
    bool command(uint32_t id);
    // The frame loop's frame: none while the debugger holds the machine; a stop that came in
    // the frame pauses the loop and shows where.
    bool run_frame(bool draw);

    bool is_open() const { return open; }
    intptr_t procedure(const platform::Message& message);

private:
    enum class Going : uint8_t { on, step_into, step_over, step_out, to_cursor };

    void show();
    void close();
    void run_on(Going how);
    void let_the_loop_run();
    void pause();
    void stopped_here();
    void key_down(uintptr_t vk);
    void typed(char character);
    void click(int32_t x, int32_t y);
    void execute_input();
    void say(const std::string& text);
    void move_cursor(int32_t lines);
    void show_pc();
    void toggle_breakpoint(uint16_t address);
    uint16_t cursor_address() const;
    void repaint() const;

    Machine& machine;
    TimeControls& time;
    debugger::Symbols symbols;
    std::unique_ptr<debugger::Commands> commands;
    DebugViewState view;
    bool open = false;
    bool paused_by_stop = false;
    int32_t frames_since_repaint = 0;
};
