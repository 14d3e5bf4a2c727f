#include "host/key_names.h"

#include <array>
#include <cstdio>

namespace {

struct NamedKey {
    uint8_t code;
    std::string_view name;
};

// The keys with a name of their own; letters, digits, the keypad's digits and the function keys
// follow from their codes.
constexpr NamedKey NAMED_KEYS[] = {
    {0x08, "Backspace"}, {0x09, "Tab"}, {0x0C, "Clear"}, {0x0D, "Return"}, {0x1B, "Escape"}, {0x20, "Space"},
    {0x10, "Shift"}, {0x11, "Control"}, {0x12, "Alt"}, {0x5B, "LeftSuper"}, {0x5C, "RightSuper"}, {0x5D, "Menu"},
    {0x13, "Pause"}, {0x14, "CapsLock"}, {0x90, "NumLock"}, {0x91, "ScrollLock"}, {0x2C, "PrintScreen"},
    {0x21, "PageUp"}, {0x22, "PageDown"}, {0x23, "End"}, {0x24, "Home"}, {0x2D, "Insert"}, {0x2E, "Delete"},
    {0x25, "Left"}, {0x26, "Up"}, {0x27, "Right"}, {0x28, "Down"},
    {0x6A, "KeypadMultiply"}, {0x6B, "KeypadPlus"}, {0x6D, "KeypadMinus"}, {0x6E, "KeypadDecimal"},
    {0x6F, "KeypadDivide"},
    {0xBA, "Semicolon"}, {0xBB, "Equals"}, {0xBC, "Comma"}, {0xBD, "Minus"}, {0xBE, "Period"}, {0xBF, "Slash"},
    {0xC0, "Grave"}, {0xDB, "LeftBracket"}, {0xDC, "Backslash"}, {0xDD, "RightBracket"}, {0xDE, "Apostrophe"},
    {0xE2, "IntlBackslash"},  // the extra key left of Z on ISO keyboards
};

constexpr uint8_t KEYPAD_0 = 0x60;
constexpr uint8_t F1 = 0x70;
constexpr int FUNCTION_KEYS = 24;

// Every code's name; empty where it has none.
const std::array<std::string, 256>& names() {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> names;
        for (char c = '0'; c <= '9'; ++c) names[static_cast<uint8_t>(c)] = std::string(1, c);
        for (char c = 'A'; c <= 'Z'; ++c) names[static_cast<uint8_t>(c)] = std::string(1, c);
        // Appended, not added to a literal, which g++ 12 takes for an overlapping copy.
        for (int digit = 0; digit <= 9; ++digit) {
            names[KEYPAD_0 + digit] = std::string("Keypad").append(std::to_string(digit));
        }
        for (int key = 0; key < FUNCTION_KEYS; ++key) {
            names[F1 + key] = std::string("F").append(std::to_string(key + 1));
        }
        for (const NamedKey& key : NAMED_KEYS) names[key.code] = key.name;
        return names;
    }();
    return table;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<uint8_t> hex_digit(char c) {
    c = lower(c);
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    return std::nullopt;
}

}  // namespace

std::optional<uint8_t> key_code_of(std::string_view name) {
    if (same_letters(name, "none")) return 0;
    if (name.size() >= 3 && name.size() <= 4 && same_letters(name.substr(0, 2), "0x")) {
        uint8_t code = 0;
        for (char c : name.substr(2)) {
            const std::optional<uint8_t> digit = hex_digit(c);
            if (!digit) return std::nullopt;
            code = static_cast<uint8_t>(code << 4 | *digit);
        }
        return code;
    }
    for (size_t code = 1; code < names().size(); ++code) {
        if (!names()[code].empty() && same_letters(name, names()[code])) return static_cast<uint8_t>(code);
    }
    return std::nullopt;
}

std::string key_name(uint8_t code) {
    if (code == 0) return "none";
    if (!names()[code].empty()) return names()[code];
    char hex[5];
    std::snprintf(hex, sizeof hex, "0x%02X", code);
    return hex;
}
