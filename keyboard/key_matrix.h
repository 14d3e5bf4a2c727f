// Which key code drives which bit of each of the machine's ten keyboard rows. One table for the
// whole program: a key-assign file rewrites it, and nothing restores it while the program runs.
#pragma once

#include <array>
#include <cstdint>

// key_matrix[row][bit]: the key code read at that bit of that row; 0x00 is a key nothing presses.
using KeyMatrix = std::array<std::array<uint8_t, 8>, 10>;

extern KeyMatrix key_matrix;
