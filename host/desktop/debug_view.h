// What the Debug window shows, drawn line by line (debug_layout.h says where): the stop or the
// run, the registers, the disassembly around PC with the breakpoints and the cursor marked,
// the memory view (the video RAM's display codes as the font's glyphs), the breakpoints and
// watchpoints, the stack, the 8253 and 8255, and the command line with its last output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "debugger/symbols.h"
#include "debugger/views.h"

struct Machine;

struct DebugViewState {
    uint16_t disassembly_top = 0;
    int32_t cursor = 0;  // a line of the disassembly
    uint16_t memory_address = 0xD000;
    std::string input;
    std::vector<std::string> output;
};

// The disassembly's lines as the window shows them now.
std::vector<debugger::DisassemblyLine> shown_disassembly(const Machine& machine, const debugger::Symbols& symbols,
                                                         const DebugViewState& state);

void paint_debug_window(const Machine& machine, const debugger::Symbols& symbols, const DebugViewState& state);
