// The character generator's glyphs as drawn in text: for each display code a line
// "glyph CODE name" (CODE two hex digits) and then 8 rows of 8 pixels, '#' lit and '.' dark,
// from the top. Blank lines and lines starting with ';' between glyphs are skipped.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace font_rom {

constexpr int glyph_count = 256;  // one bank; the other is made from it
constexpr int glyph_rows = 8;
constexpr size_t font_bytes = 2 * glyph_count * glyph_rows;

struct GlyphSet {
    std::array<std::array<uint8_t, glyph_rows>, glyph_count> rows{};  // bit 7 is the leftmost pixel
    std::array<bool, glyph_count> defined{};
};

// Adds the glyphs of one source; answers "source:line: what is wrong", or an empty string.
std::string add_glyphs(std::istream& source, const std::string& source_name, GlyphSet& glyphs);

// Answers a message naming the codes no source defined, or an empty string.
std::string missing_glyphs(const GlyphSet& glyphs);

// The character generator image: bank 0 as drawn, then bank 1 as its inverse video.
std::vector<uint8_t> font_image(const GlyphSet& glyphs);

}  // namespace font_rom
