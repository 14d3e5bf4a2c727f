// What is written on each of the machine's keys, by its place in the key matrix, and the
// characters the built-in monitor gives for it without and with SHIFT: for typing text through
// the keyboard and for a picture of the keys.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

struct KeyLegend {
    uint8_t row;
    uint8_t bit;
    const char* label;   // as on the key, the SHIFT symbol after the plain one
    char plain;          // the ASCII character the key types alone, 0: none
    char shifted;        // with SHIFT, 0: none
};

// Every key of the matrix, row by row, each row from bit 7 down to bit 0.
extern const std::array<KeyLegend, 68> KEY_LEGENDS;

// Where the machine's SHIFT key is in the matrix.
constexpr uint8_t SHIFT_ROW = 8;
constexpr uint8_t SHIFT_BIT = 0;

// The key that types c and whether SHIFT goes with it; a character of a key's own legend
// before a SHIFT symbol. "\n" and '\r' are CR. Nothing for a character no key types.
struct KeyStroke {
    uint8_t row;
    uint8_t bit;
    bool shift;
    bool operator==(const KeyStroke&) const = default;
};
std::optional<KeyStroke> stroke_for(char c);
