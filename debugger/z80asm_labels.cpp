// z80asm's label file: "NAME:<tab>equ $VALUE", the value in 4 or more hex digits (a negative
// constant comes out as 8 digits of its 32-bit form).
#include <algorithm>

#include "debugger/symbol_files.h"
#include "debugger/symbol_reading.h"

namespace debugger {

namespace {

bool has_lower_case(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

std::optional<SymbolFileError> read_z80asm_labels(std::string_view text, Symbols& symbols) {
    reading::GatheredSymbols gathered;
    auto fault = reading::for_each_line(text, [&](std::string_view line) -> reading::Fault {
        const reading::Words words = reading::split_words(line);
        if (words.count == 0) return std::nullopt;
        const std::string_view name = words.word[0];
        if (words.count != 3 || name.size() < 2 || name.back() != ':' || words.word[1] != "equ" ||
            words.word[2].front() != '$') {
            return "expected NAME: equ $VALUE";
        }
        const auto value = reading::hex_number(words.word[2].substr(1));
        if (!value) return "the value is not a number of 1 to 8 hex digits after $";
        return gathered.add(name.substr(0, name.size() - 1), *value, SymbolKind::label);
    });
    if (fault) return fault;

    bool mixed_case = false;
    for (size_t i = 0; i < gathered.size(); ++i) mixed_case = mixed_case || has_lower_case(gathered.name(i));
    for (size_t i = 0; i < gathered.size() && mixed_case; ++i) {
        if (!has_lower_case(gathered.name(i))) gathered.set_kind(i, SymbolKind::value);
    }
    gathered.add_to(symbols);
    return std::nullopt;
}

}  // namespace debugger
