/*
 * Wraps std::from_chars so that a number is accepted only when it uses up the whole text.
 */
#include "host/runner/number_text.h"

#include <charconv>

namespace runner {

namespace {

std::optional<uint64_t> parse_in_base(std::string_view text, int base) {
    uint64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // Refuses empty text, values beyond 64 bits, and leftovers such as the x in "12x".
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<uint64_t> parse_decimal(std::string_view text) { return parse_in_base(text, 10); }

std::optional<uint64_t> parse_hex(std::string_view text) {
    // A bare "0x" keeps its prefix and so fails at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    return parse_in_base(text, 16);
}

}  // namespace runner
