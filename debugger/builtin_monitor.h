// The built-in monitor ROM (rom/) as the build made it, and z80asm's label file of it, put in
// the library at build time (embed_monitor.cmake).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace debugger {

extern const std::span<const uint8_t> builtin_monitor_rom;
extern const std::string_view builtin_monitor_labels;

}  // namespace debugger
