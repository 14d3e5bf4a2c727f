// Numbers as the disassembly writes them, in the form z80asm reads: 0x and upper-case digits.
#pragma once

#include <cstdint>
#include <string>

namespace debugger {

inline void append_hex(std::string& text, uint16_t value, int digits) {
    static constexpr char hex_digits[] = "0123456789ABCDEF";
    text += "0x";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) text += hex_digits[value >> shift & 0xF];
}

}  // namespace debugger
