/*
 * Turns glyph drawings in text into the bytes of the character generator. add_glyphs is called
 * once per source on the same GlyphSet, whose defined flags catch a code drawn twice, even across
 * sources. missing_glyphs then reads those flags, and font_image should follow only once it
 * answers an empty string, since an undrawn glyph would come out as blank rows.
 */
#include "tools/font_rom/glyph_source.h"

#include <cstdio>
#include <optional>

namespace font_rom {

namespace {

std::optional<int> hex_code(const std::string& text) {
    if (text.size() != 2) return std::nullopt;
    int value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            return std::nullopt;
        }
        // The first digit is the high one: "4A" gives 4, then 4 * 16 + 10 = 74.
        value = value * 16 + digit;
    }
    return value;
}

std::optional<uint8_t> pixel_row(const std::string& line) {
    if (line.size() != 8) return std::nullopt;
    uint8_t bits = 0;
    for (char c : line) {
        if (c != '#' && c != '.') return std::nullopt;
        // Earlier pixels move left as later ones arrive, so "#......#" ends as 0x81.
        bits = static_cast<uint8_t>(bits << 1 | (c == '#' ? 1 : 0));
    }
    return bits;
}

// getline drops the newline but leaves the '\r' of a CRLF file; leading blanks stay.
std::string without_line_end(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    return line;
}

std::string code_text(int code) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(code));
    return text;
}

}  // namespace

std::string add_glyphs(std::istream& source, const std::string& source_name, GlyphSet& glyphs) {
    std::string line;
    int number = 0;
    auto where = [&] { return source_name + ":" + std::to_string(number) + ": "; };
    while (std::getline(source, line)) {
        ++number;
        line = without_line_end(line);
        if (line.empty() || line[0] == ';') continue;
        if (line.rfind("glyph ", 0) != 0) return where() + "expected \"glyph CODE name\", got '" + line + "'";
        std::optional<int> code = hex_code(line.substr(6, 2));
        // A name is optional, but a third code character is refused: "glyph 412" fails on the '2'.
        if (!code || (line.size() > 8 && line[8] != ' ')) {
            return where() + "the code must be two hex digits, got '" + line + "'";
        }
        if (glyphs.defined[static_cast<size_t>(*code)]) return where() + "glyph " + code_text(*code) + " is drawn twice";
        auto& rows = glyphs.rows[static_cast<size_t>(*code)];
        for (int row = 0; row < glyph_rows; ++row) {
            // Rows are read directly, so a blank or ';' line inside a glyph is an error, not
            // skipped.
            if (!std::getline(source, line)) {
                return source_name + ": glyph " + code_text(*code) + " ends after " + std::to_string(row) +
                       " of its 8 rows";
            }
            ++number;
            std::optional<uint8_t> bits = pixel_row(without_line_end(line));
            if (!bits) return where() + "a row of glyph " + code_text(*code) + " must be 8 of '#' and '.'";
            rows[static_cast<size_t>(row)] = *bits;
        }
        // Set after the eighth row, so a glyph that fails midway stays undefined.
        glyphs.defined[static_cast<size_t>(*code)] = true;
    }
    if (source.bad()) return source_name + ": cannot be read";
    return {};
}

std::string missing_glyphs(const GlyphSet& glyphs) {
    std::string codes;
    int count = 0;
    for (int code = 0; code < glyph_count; ++code) {
        if (glyphs.defined[static_cast<size_t>(code)]) continue;
        // Counting goes on past the eight listed codes: with 10 missing, the message says 10,
        // lists 8 and ends in " ...".
        if (++count > 8) continue;
        if (count > 1) codes += ' ';
        codes += code_text(code);
    }
    if (count == 0) return {};
    return std::to_string(count) + " glyphs are not drawn: " + codes + (count > 8 ? " ..." : "");
}

std::vector<uint8_t> font_image(const GlyphSet& glyphs) {
    std::vector<uint8_t> image;
    image.reserve(font_bytes);
    // XOR with 0x00 keeps a row and with 0xFF flips it, so 0x81 becomes 0x7E in the second 2048
    // bytes.
    for (uint8_t mask : {uint8_t{0x00}, uint8_t{0xFF}}) {
        for (const auto& rows : glyphs.rows) {
            for (uint8_t bits : rows) image.push_back(static_cast<uint8_t>(bits ^ mask));
        }
    }
    return image;
}

}  // namespace font_rom
