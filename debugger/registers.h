// The processor's registers by name, as the debugger's commands and conditions name them: the
// 8-bit ones, the pairs, the alternate pairs (AF' and so on), I, R, SP and PC.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class Z80;

namespace debugger {

enum class Register : uint8_t { a, f, b, c, d, e, h, l, i, r, af, bc, de, hl, ix, iy, sp, pc, af_alt, bc_alt, de_alt, hl_alt };

// Either case; none for anything else.
std::optional<Register> register_named(std::string_view name);
std::string_view register_name(Register which);
bool is_pair(Register which);

uint16_t read_register(const Z80& cpu, Register which);
// An 8-bit register takes the value's low byte.
void write_register(Z80& cpu, Register which, uint16_t value);

}  // namespace debugger
