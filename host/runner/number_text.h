// Strict number parsing for the command line and the key-event file: the whole text must be the
// number, with no sign, blank or trailing character.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace runner {

std::optional<uint64_t> parse_decimal(std::string_view text);
// Hex digits, with or without a leading 0x.
std::optional<uint64_t> parse_hex(std::string_view text);

}  // namespace runner
