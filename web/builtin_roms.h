// The built-in monitor ROM and character generator (rom/), embedded at build time from the
// images the native build makes (web/embed_roms.cmake).
#pragma once

#include <cstddef>

extern const unsigned char builtin_ipl_rom[];
extern const size_t builtin_ipl_rom_size;
extern const unsigned char builtin_font_rom[];
extern const size_t builtin_font_rom_size;
