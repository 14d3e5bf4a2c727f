// What the symbol readers share: lines, words, hex numbers, and the names gathered from one
// file, which reach the caller's symbols only when the whole file is good.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "debugger/symbol_files.h"

namespace debugger::reading {

using Fault = std::optional<std::string>;  // the reason a line is wrong, if it is

// Calls read_line(line) for each line, without its LF or CR LF, until one answers a fault.
template <class ReadLine>
std::optional<SymbolFileError> for_each_line(std::string_view text, ReadLine read_line) {
    size_t number = 0;
    while (!text.empty()) {
        ++number;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (Fault fault = read_line(line)) return SymbolFileError{number, std::move(*fault)};
    }
    return std::nullopt;
}

bool is_blank(char c);
std::string_view trimmed(std::string_view text);

// The first few words of a line, split at blanks; count says how many there are in all.
struct Words {
    static constexpr size_t kept = 4;
    std::array<std::string_view, kept> word{};
    size_t count = 0;
};
Words split_words(std::string_view line);

// 1 to 8 hex digits and nothing else.
std::optional<uint32_t> hex_number(std::string_view digits);

class GatheredSymbols {
public:
    // A fault for a name given twice with different addresses; the same name and address again
    // is taken once.
    Fault add(std::string_view name, uint32_t value, SymbolKind kind);
    void set_kind(size_t index, SymbolKind kind) { entries_[index].kind = kind; }
    size_t size() const { return entries_.size(); }
    const std::string& name(size_t index) const { return entries_[index].name; }
    // Values beyond 16 bits are dropped here, after the check for names given twice.
    void add_to(Symbols& symbols) const;

private:
    struct Entry {
        std::string name;
        uint32_t value;
        SymbolKind kind;
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_of_;
};

}  // namespace debugger::reading
