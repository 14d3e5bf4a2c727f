#include "debugger/symbol_reading.h"

namespace debugger::reading {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

Words split_words(std::string_view line) {
    Words words;
    size_t at = 0;
    while (true) {
        while (at < line.size() && is_blank(line[at])) ++at;
        if (at == line.size()) return words;
        const size_t start = at;
        while (at < line.size() && !is_blank(line[at])) ++at;
        if (words.count < Words::kept) words.word[words.count] = line.substr(start, at - start);
        ++words.count;
    }
}

std::optional<uint32_t> hex_number(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        uint32_t digit;
        if (c >= '0' && c <= '9') {
            digit = static_cast<uint32_t>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<uint32_t>(c - 'a' + 10);
        } else if (c >= 'A' && c <= 'F') {
            digit = static_cast<uint32_t>(c - 'A' + 10);
        } else {
            return std::nullopt;
        }
        value = value << 4 | digit;
    }
    return value;
}

Fault GatheredSymbols::add(std::string_view name, uint32_t value, SymbolKind kind) {
    const auto [at, added] = index_of_.try_emplace(std::string(name), entries_.size());
    if (added) {
        entries_.push_back({std::string(name), value, kind});
        return std::nullopt;
    }
    if (entries_[at->second].value == value) return std::nullopt;
    return std::string(name) + " is given a second, different address";
}

void GatheredSymbols::add_to(Symbols& symbols) const {
    for (const Entry& entry : entries_) {
        if (entry.value <= 0xFFFF) symbols.add(entry.name, static_cast<uint16_t>(entry.value), entry.kind);
    }
}

}  // namespace debugger::reading
