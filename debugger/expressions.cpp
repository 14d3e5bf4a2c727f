#include "debugger/expressions.h"

#include <array>
#include <cctype>

#include "bus/memory.h"
#include "cpu/z80.h"

namespace debugger {

namespace {

// 'text' followed by why it is wrong; appended piece by piece, which GCC 12's -Wrestrict
// does not mistake for an overlapping copy.
std::string fault(std::string_view text, std::string_view why) {
    std::string message = "'";
    message.append(text);
    message += "' ";
    message.append(why);
    return message;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

std::optional<uint16_t> hex_value(std::string_view digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    uint16_t value = 0;
    for (char c : digits) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : std::isxdigit(static_cast<unsigned char>(c)) ? std::toupper(static_cast<unsigned char>(c)) - 'A' + 10
                                                                         : -1;
        if (digit < 0) return std::nullopt;
        value = static_cast<uint16_t>(value << 4 | digit);
    }
    return value;
}

struct Comparison {
    std::string_view spelling;
    Condition::Compare compare;
};
// Two-character spellings first, so that "<=" is not read as "<".
constexpr std::array<Comparison, 7> comparisons = {{{"==", Condition::Compare::equal},
                                                    {"!=", Condition::Compare::not_equal},
                                                    {"<=", Condition::Compare::less_or_equal},
                                                    {">=", Condition::Compare::greater_or_equal},
                                                    {"<", Condition::Compare::less},
                                                    {">", Condition::Compare::greater},
                                                    {"=", Condition::Compare::equal}}};

// "(ADDR)" or "(PAIR)", or a register.
std::optional<std::string> parse_operand(std::string_view text, const Symbols* symbols, Condition& condition) {
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
        const std::string_view inside = trimmed(text.substr(1, text.size() - 2));
        const std::optional<Register> pair = register_named(inside);
        if (pair && is_pair(*pair) && *pair != Register::pc) {
            condition.operand = Condition::Operand::memory_at_register;
            condition.reg = *pair;
            return std::nullopt;
        }
        const std::optional<uint16_t> address = parse_value(inside, symbols);
        if (!address) return fault(text, "holds no address nor register pair");
        condition.operand = Condition::Operand::memory_at_address;
        condition.address = *address;
        return std::nullopt;
    }
    const std::optional<Register> reg = register_named(text);
    if (!reg) return fault(text, "is no register (A, HL, SP, ...) nor (ADDRESS)");
    condition.operand = Condition::Operand::register_value;
    condition.reg = *reg;
    return std::nullopt;
}

}  // namespace

std::optional<uint16_t> parse_value(std::string_view text, const Symbols* symbols) {
    text = trimmed(text);
    if (text.starts_with("0x") || text.starts_with("0X")) return hex_value(text.substr(2));
    if (text.starts_with("$")) return hex_value(text.substr(1));
    if (symbols) {
        if (std::optional<uint16_t> address = symbols->address_of(text)) return address;
    }
    return hex_value(text);
}

std::optional<Condition> parse_condition(std::string_view text, const Symbols* symbols, std::string& error) {
    Condition condition;
    condition.text = std::string(trimmed(text));
    for (const Comparison& comparison : comparisons) {
        const size_t at = text.find(comparison.spelling);
        if (at == std::string_view::npos) continue;
        condition.compare = comparison.compare;
        if (std::optional<std::string> fault = parse_operand(trimmed(text.substr(0, at)), symbols, condition)) {
            error = *fault;
            return std::nullopt;
        }
        const std::string_view value_text = trimmed(text.substr(at + comparison.spelling.size()));
        const std::optional<uint16_t> value = parse_value(value_text, symbols);
        if (!value) {
            error = fault(value_text, "is no value (hex, or a symbol)");
            return std::nullopt;
        }
        const bool byte_operand = condition.operand != Condition::Operand::register_value || !is_pair(condition.reg);
        if (byte_operand && *value > 0xFF) {
            error = fault(value_text, "does not fit in a byte");
            return std::nullopt;
        }
        condition.value = *value;
        return condition;
    }
    error = fault(condition.text, "compares nothing: a condition has ==, !=, <, <=, > or >=");
    return std::nullopt;
}

bool holds(const Condition& condition, const Z80& cpu, const MEMORY& memory) {
    uint16_t actual = 0;
    switch (condition.operand) {
        case Condition::Operand::register_value: actual = read_register(cpu, condition.reg); break;
        case Condition::Operand::memory_at_address: actual = memory.peek(condition.address); break;
        case Condition::Operand::memory_at_register: actual = memory.peek(read_register(cpu, condition.reg)); break;
    }
    switch (condition.compare) {
        case Condition::Compare::equal: return actual == condition.value;
        case Condition::Compare::not_equal: return actual != condition.value;
        case Condition::Compare::less: return actual < condition.value;
        case Condition::Compare::less_or_equal: return actual <= condition.value;
        case Condition::Compare::greater: return actual > condition.value;
        case Condition::Compare::greater_or_equal: return actual >= condition.value;
    }
    return false;
}

}  // namespace debugger
