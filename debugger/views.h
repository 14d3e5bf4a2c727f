// The machine as the debugger shows it, in text: the registers and flags, a trace line, the
// disassembly around an address, memory in hex, the stack, the 8253 and 8255, the breakpoints
// and watchpoints and why the machine stopped. The runner prints these; the Debug window draws
// them line by line. Addresses and bytes are upper-case hex without 0x, as the monitor shows
// them; where symbols are given, locations are named as label+offset.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "debugger/debugger.h"
#include "debugger/symbols.h"

class I8253;

namespace debugger {

void append_hex_digits(std::string& text, uint32_t value, int digits);

// "PC=0000 SP=0000 AF=0000 BC=0000 DE=0000 HL=0000 IX=0000 IY=0000" and the second line with
// the alternate pairs, I, R, the interrupt mode and flip-flops and the HALT.
std::vector<std::string> register_lines(const Z80& cpu);
// F as its eight flags, a letter for each set one: "SZ-H-PNC" with '.' for a clear one.
std::string flags_text(uint8_t f);

// "1234" or "1234 main+0x03".
std::string location_text(uint16_t address, const Symbols* symbols);

// One instruction of the trace: address, bytes, disassembly, the registers as it found them,
// the T-state count when it began and its own; its label at the end, and whether it came
// right after an interrupt or had the data recorder run.
//     1203  CD 0D 12     call _scale          AF=0044 BC=... SP=CFF0  T=4660 +17  ; _main+0x03
void append_trace_line(std::string& text, const TraceEntry& entry, const Symbols* symbols);

struct DisassemblyLine {
    uint16_t address = 0;
    uint8_t length = 0;
    std::string bytes;  // "CD 0D 12"
    std::string text;   // "call _scale"
    std::string label;  // the label exactly at the address, if any
};
// `count` instructions from `address` on, read without side effects.
std::vector<DisassemblyLine> disassemble_lines(const MEMORY& memory, uint16_t address, int count, const Symbols* symbols);
// Where to start so that about `before` instructions come before `address` and the walk lands
// on it (instructions have no marks, so this is a good guess, not a certainty).
uint16_t disassembly_start(const MEMORY& memory, uint16_t address, int before);

// "D000  41 42 43 ... 4F  ABC...O": 16 bytes a line, as the processor reads them.
std::vector<std::string> memory_lines(const MEMORY& memory, uint16_t address, uint32_t length);
// "CFF0  1234 main+0x03" for each word from SP up.
std::vector<std::string> stack_lines(const MEMORY& memory, uint16_t sp, int words, const Symbols* symbols);
std::vector<std::string> chip_lines(const I8253& timer, const I8255& ppi);
std::vector<std::string> point_lines(const Debugger& debugger, const Symbols* symbols);

// "breakpoint 1 at 1234 main+0x03 (hit 3)", "watchpoint 2: write of 41 to D000 by the
// instruction at 1234", "step", ... and the T-states since the stop before.
std::string stop_text(const Debugger& debugger, const Symbols* symbols);

}  // namespace debugger
