// What the debugger's commands read: numbers and addresses (hex, or a symbol's name) and the
// conditions of breakpoints, one comparison of a register or a memory byte with a value:
//
//     A == 3      HL >= 0xC000      (D000) != 0      (HL) == 0x41      SP < stack_top
//
// A number is hex with or without 0x or $ (1234, 0x1234, $1234); a word that is a symbol's
// name is its address, unless it starts with 0x or $.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "debugger/registers.h"
#include "debugger/symbols.h"

class MEMORY;
class Z80;

namespace debugger {

// 0 to FFFF; none for anything else.
std::optional<uint16_t> parse_value(std::string_view text, const Symbols* symbols);

struct Condition {
    enum class Operand : uint8_t { register_value, memory_at_address, memory_at_register };
    enum class Compare : uint8_t { equal, not_equal, less, less_or_equal, greater, greater_or_equal };

    Operand operand = Operand::register_value;
    Register reg = Register::a;  // the register, or the pair holding the address
    uint16_t address = 0;
    Compare compare = Compare::equal;
    uint16_t value = 0;
    std::string text;  // as written, to list it
};

// A condition, or none with the reason in `error`.
std::optional<Condition> parse_condition(std::string_view text, const Symbols* symbols, std::string& error);

bool holds(const Condition& condition, const Z80& cpu, const MEMORY& memory);

}  // namespace debugger
