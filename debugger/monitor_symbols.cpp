#include "debugger/monitor_symbols.h"

#include <algorithm>

#include "debugger/builtin_monitor.h"
#include "debugger/symbol_files.h"

namespace debugger {

bool is_builtin_monitor(std::span<const uint8_t> rom) {
    return std::ranges::equal(rom, builtin_monitor_rom);
}

Symbols monitor_symbols(std::span<const uint8_t> rom) {
    Symbols symbols;
    // The build checked the file as z80asm wrote it; the tests check that it reads clean.
    if (is_builtin_monitor(rom)) read_z80asm_labels(builtin_monitor_labels, symbols);
    return symbols;
}

}  // namespace debugger
