// The debugger's command language: what the runner's --debug reads from standard input and
// the Debug window from its command line. One command a line; addresses, values and lengths
// are hex or a symbol's name, counts decimal. `help` lists them:
//
//     break ADDR [if CONDITION] [hit N]   watch [read|write|access] ADDR[-END]
//     break interrupt|frame|tape          watch port [in|out|both] PORT[-END]
//     delete N...|all   list   continue   step [N]   next   finish   until ADDR   frame
//     regs   set REG VALUE   mem [ADDR [LEN]]   write ADDR BYTE...   disasm [ADDR [N]]
//     trace [N]   stack [N]   chips   help   quit
//
// A command that lets the machine run answers so; the caller runs it until the debugger stops
// again and then shows why (stop_report).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "debugger/debugger.h"
#include "debugger/symbols.h"

namespace debugger {

class Commands {
public:
    Commands(Debugger& debugger, const Symbols* symbols) : debugger(debugger), symbols(symbols) {}

    enum class Next : uint8_t { stay, run, quit };
    struct Reply {
        std::string text;  // lines, each ended by '\n'
        Next next = Next::stay;
    };
    Reply execute(std::string_view line);

    // What follows "break" (as --break gives it): an error, or "" once it is set.
    std::string add_breakpoint(std::string_view arguments);

    // Why the machine stopped and the instruction it stands at.
    std::string stop_report() const;

    static const char* help();

private:
    Reply run_command(std::string_view command, std::string_view arguments);
    Reply set_register(std::string_view arguments);
    Reply watch(std::string_view arguments);
    Reply remove(std::string_view arguments);
    Reply memory_dump(std::string_view arguments);
    Reply memory_write(std::string_view arguments);
    Reply disassembly(std::string_view arguments);
    Reply trace_history(std::string_view arguments);

    Debugger& debugger;
    const Symbols* symbols;
    uint16_t next_dump = 0;         // where a bare `mem` goes on
    uint16_t next_disassembly = 0;  // where a bare `disasm` goes on, unless the machine moved
    uint16_t disassembled_at_pc = 0xFFFF;
};

}  // namespace debugger
