// SDCC's linker files. The map lists each area's global symbols in tables headed "Value  Global",
// a value in hex and a name (and the module) per line, a table ending at a blank line or a new
// page; everything else in the map (areas, files and libraries linked, base addresses) names no
// symbol. The NoICE file holds "DEF NAME 0xVALUE" per symbol among other NoICE commands (LOAD).
#include "debugger/symbol_files.h"
#include "debugger/symbol_reading.h"

namespace debugger {

namespace {

constexpr std::string_view linker_banner = "ASxxxx Linker";

// Adds a symbol as SDCC's files name it, leaving out what names no address of the program.
reading::Fault add_linker_symbol(reading::GatheredSymbols& gathered, std::string_view name, uint32_t value) {
    if (name.find('$') != std::string_view::npos) return std::nullopt;  // a --debug record
    if (name.starts_with('.')) return std::nullopt;                      // the linker's own, .__.ABS.
    if (name.starts_with("l__")) return std::nullopt;                    // an area's length
    return gathered.add(name, value, name.starts_with("s__") ? SymbolKind::value : SymbolKind::label);
}

bool is_command_word(std::string_view word) {
    for (char c : word) {
        if (c < 'A' || c > 'Z') return false;
    }
    return true;
}

}  // namespace

std::optional<SymbolFileError> read_sdcc_map(std::string_view text, Symbols& symbols) {
    reading::GatheredSymbols gathered;
    enum class Place { before_banner, outside, table_header, table } place = Place::before_banner;
    auto fault = reading::for_each_line(text, [&](std::string_view line) -> reading::Fault {
        const std::string_view content = reading::trimmed(line);
        const bool new_page = content.find(linker_banner) != std::string_view::npos;
        if (place == Place::before_banner) {
            if (content.empty()) return std::nullopt;
            if (!new_page) return "not a map of SDCC's linker: it starts without the line \"ASxxxx Linker\"";
            place = Place::outside;
            return std::nullopt;
        }
        if (place == Place::table && (content.empty() || new_page)) place = Place::outside;
        if (place == Place::outside) {
            if (content.starts_with("Decimal") || content.starts_with("Octal")) {
                return "the map's numbers are not in hexadecimal; link with the linker's default radix";
            }
            if (content.starts_with("Value") && content.find("Global") != std::string_view::npos) {
                place = Place::table_header;
            }
            return std::nullopt;
        }
        if (place == Place::table_header) {
            if (!content.starts_with("-----")) return "expected the dashes under \"Value  Global\"";
            place = Place::table;
            return std::nullopt;
        }
        const reading::Words words = reading::split_words(content);
        const auto value = reading::hex_number(words.word[0]);
        if (words.count < 2 || words.count > 3 || !value) return "expected VALUE NAME [MODULE] in a symbol table";
        return add_linker_symbol(gathered, words.word[1], *value);
    });
    if (fault) return fault;
    if (place == Place::before_banner) return SymbolFileError{1, "an empty file is no map of SDCC's linker"};
    gathered.add_to(symbols);
    return std::nullopt;
}

std::optional<SymbolFileError> read_sdcc_noi(std::string_view text, Symbols& symbols) {
    reading::GatheredSymbols gathered;
    auto fault = reading::for_each_line(text, [&](std::string_view line) -> reading::Fault {
        const reading::Words words = reading::split_words(line);
        if (words.count == 0) return std::nullopt;
        if (words.word[0] != "DEF") {
            if (is_command_word(words.word[0])) return std::nullopt;  // LOAD and the like name no symbol
            return "expected a NoICE command, such as DEF NAME 0xVALUE";
        }
        const std::string_view number = words.count == 3 ? words.word[2] : std::string_view();
        const auto value =
            number.starts_with("0x") || number.starts_with("0X") ? reading::hex_number(number.substr(2)) : std::nullopt;
        if (!value) return "expected DEF NAME 0xVALUE, the value in 1 to 8 hex digits";
        return add_linker_symbol(gathered, words.word[1], *value);
    });
    if (fault) return fault;
    gathered.add_to(symbols);
    return std::nullopt;
}

}  // namespace debugger
