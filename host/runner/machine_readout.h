// What the runner prints or writes about the machine at the end, read without side effects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class MEMORY;

namespace runner {

// length bytes from address on (wrapping at FFFF) as the processor would read them, taken from
// the page tables: the video RAM without marking an access, and the I/O area, while it is
// mapped, as FF (its registers are not read).
std::vector<uint8_t> peek_memory(const MEMORY& memory, uint32_t address, uint32_t length);

// Two-digit upper-case hex bytes separated by single blanks, per_line bytes a line.
std::string hex_lines(const uint8_t* bytes, size_t count, size_t per_line);

// The 25 rows of 40 display codes of the text video RAM.
std::string text_screen(const MEMORY& memory);

}  // namespace runner
