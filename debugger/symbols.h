// Names of addresses, for the disassembler and the debugger. A label names the code or data that
// starts at its address, and so also the bytes after it (label+offset); a value is a constant
// that happens to be an address (an equ constant, a linker's area start) and names that one
// address only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace debugger {

enum class SymbolKind : uint8_t { label, value };

class Symbols {
public:
    // Past this, an address is taken to belong to something the files do not name: with every
    // label of an assembly program, or a C program's globals, a routine or table longer than
    // 256 bytes is rare, and an offset beyond that names the wrong thing more often than not.
    static constexpr uint16_t default_max_offset = 0xFF;

    explicit Symbols(uint16_t max_offset = default_max_offset) : max_offset_(max_offset) {}

    // False, and nothing added, when the name is taken already. Of several names of one kind at
    // one address, the one added first is shown.
    bool add(std::string_view name, uint16_t address, SymbolKind kind = SymbolKind::label);
    // Every name of other that is not taken here, in other's order of adding.
    void add_all(const Symbols& other);

    std::optional<uint16_t> address_of(std::string_view name) const;
    size_t size() const { return addresses_.size(); }
    bool empty() const { return addresses_.empty(); }
    uint16_t max_offset() const { return max_offset_; }

    struct Location {
        std::string_view name;
        uint16_t offset;
    };
    // The nearest label at or below address within the maximum offset: where a program counter is.
    std::optional<Location> label_at_or_below(uint16_t address) const;

    // Appends the name of an address operand (a jump target, a memory operand): the label at the
    // address or label+offset, else a value at the address. A value comes last: constants that
    // equal an address by chance are common, labels near code that is jumped into are not.
    // False, nothing appended, when no name fits.
    bool append_address(std::string& text, uint16_t address) const;
    // Appends the label exactly at address, for an immediate that may be an address or a number.
    bool append_exact_label(std::string& text, uint16_t address) const;

private:
    struct Entry {
        uint16_t address;
        SymbolKind kind;
        uint32_t order;  // of adding, which add_all keeps
    };
    using ByAddress = std::map<uint16_t, std::string>;  // the name shown for each address

    ByAddress labels_;
    ByAddress values_;
    std::map<std::string, Entry, std::less<>> addresses_;
    uint16_t max_offset_;
};

}  // namespace debugger
