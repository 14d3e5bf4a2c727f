#include "debugger/symbols.h"

#include <algorithm>
#include <vector>

#include "debugger/hex_text.h"

namespace debugger {

bool Symbols::add(std::string_view name, uint16_t address, SymbolKind kind) {
    const auto order = static_cast<uint32_t>(addresses_.size());
    if (!addresses_.try_emplace(std::string(name), Entry{address, kind, order}).second) return false;
    (kind == SymbolKind::label ? labels_ : values_).try_emplace(address, name);
    return true;
}

void Symbols::add_all(const Symbols& other) {
    std::vector<const std::pair<const std::string, Entry>*> in_order;
    in_order.reserve(other.addresses_.size());
    for (const auto& named : other.addresses_) in_order.push_back(&named);
    std::sort(in_order.begin(), in_order.end(),
              [](const auto* a, const auto* b) { return a->second.order < b->second.order; });
    for (const auto* named : in_order) add(named->first, named->second.address, named->second.kind);
}

std::optional<uint16_t> Symbols::address_of(std::string_view name) const {
    const auto found = addresses_.find(name);
    if (found == addresses_.end()) return std::nullopt;
    return found->second.address;
}

std::optional<Symbols::Location> Symbols::label_at_or_below(uint16_t address) const {
    auto above = labels_.upper_bound(address);
    if (above == labels_.begin()) return std::nullopt;
    const auto& [at, name] = *--above;
    const auto offset = static_cast<uint16_t>(address - at);
    if (offset > max_offset_) return std::nullopt;
    return Location{name, offset};
}

bool Symbols::append_address(std::string& text, uint16_t address) const {
    if (const auto location = label_at_or_below(address)) {
        text += location->name;
        if (location->offset > 0) {
            text += '+';
            append_hex(text, location->offset, location->offset > 0xFF ? 4 : 2);
        }
        return true;
    }
    const auto value = values_.find(address);
    if (value == values_.end()) return false;
    text += value->second;
    return true;
}

bool Symbols::append_exact_label(std::string& text, uint16_t address) const {
    const auto label = labels_.find(address);
    if (label == labels_.end()) return false;
    text += label->second;
    return true;
}

}  // namespace debugger
