// Which key code drives which bit of each of the machine's ten keyboard rows. Each keyboard starts
// from the machine's own layout; a key-assign file rewrites its table, and nothing restores it
// while the keyboard lives.
#pragma once

#include <array>
#include <cstdint>

// key_matrix[row][bit]: the key code read at that bit of that row; 0x00 is a key nothing presses.
using KeyMatrix = std::array<std::array<uint8_t, 8>, 10>;

extern const KeyMatrix builtin_key_matrix;
