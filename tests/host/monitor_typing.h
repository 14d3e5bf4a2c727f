// A command typed at the built-in monitor, as headless key events: D0000 0010 and Return, each
// key held for 3 frames and released for 3, from frame `from` on.
#pragma once

#include <cstdint>
#include <vector>

#include "host/headless_machine.h"

inline std::vector<HeadlessKey> monitor_dump_typed(int64_t from) {
    return typed_keys(from, {'D', '0', '0', '0', '0', ' ', '0', '0', '1', '0', 0x0D});
}
