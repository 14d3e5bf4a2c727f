// The built-in monitor's labels, for a debugger that shows the monitor's code and the calls
// into it. They fit the built-in ROM only: a user who put a dump of their own in IPL.ROM has
// other code at those addresses, so they are given only for the built-in ROM's exact bytes.
#pragma once

#include <cstdint>
#include <span>

#include "debugger/symbols.h"

namespace debugger {

bool is_builtin_monitor(std::span<const uint8_t> rom);

// The monitor's labels and work areas when rom is the built-in monitor, otherwise none. The
// constants of its source are left out (embed_monitor.cmake says why).
Symbols monitor_symbols(std::span<const uint8_t> rom);

}  // namespace debugger
