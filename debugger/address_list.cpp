// The plain list: "NAME = ADDRESS" per line, for symbols from any other tool.
#include "debugger/symbol_files.h"
#include "debugger/symbol_reading.h"

namespace debugger {

namespace {

// 0x1234, $1234, 1234h or plain 1234, all hex.
std::optional<uint32_t> address_number(std::string_view text) {
    if (text.starts_with("0x") || text.starts_with("0X")) return reading::hex_number(text.substr(2));
    if (text.starts_with('$')) return reading::hex_number(text.substr(1));
    if (text.ends_with('h') || text.ends_with('H')) return reading::hex_number(text.substr(0, text.size() - 1));
    return reading::hex_number(text);
}

}  // namespace

std::optional<SymbolFileError> read_address_list(std::string_view text, Symbols& symbols) {
    reading::GatheredSymbols gathered;
    auto fault = reading::for_each_line(text, [&](std::string_view line) -> reading::Fault {
        line = line.substr(0, line.find_first_of(";#"));
        if (reading::trimmed(line).empty()) return std::nullopt;
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) return "expected NAME = ADDRESS";
        const std::string_view name = reading::trimmed(line.substr(0, equals));
        const reading::Words name_words = reading::split_words(name);
        if (name_words.count != 1) return "expected NAME = ADDRESS, the name one word";
        const auto address = address_number(reading::trimmed(line.substr(equals + 1)));
        if (!address) return "the address is not a hex number (0x1234, $1234, 1234h or 1234)";
        if (*address > 0xFFFF) return "the address is above 0xFFFF";
        return gathered.add(name, *address, SymbolKind::label);
    });
    if (fault) return fault;
    gathered.add_to(symbols);
    return std::nullopt;
}

}  // namespace debugger
