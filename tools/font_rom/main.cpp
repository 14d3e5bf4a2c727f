// font_rom OUTPUT SOURCE...: the character generator image "FONT.ROM" from the glyph sources.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/font_rom/glyph_source.h"

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "font_rom: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return fail("usage: font_rom OUTPUT SOURCE...");
    // Shared by the sources, so they may split the 256 codes among them in any order.
    font_rom::GlyphSet glyphs;
    for (int i = 2; i < argc; ++i) {
        std::ifstream source(argv[i]);
        if (!source) return fail(std::string("cannot read ") + argv[i]);
        std::string error = font_rom::add_glyphs(source, argv[i], glyphs);
        if (!error.empty()) return fail(error);
    }
    // Checked before the output is opened, so a faulty or incomplete source leaves an existing
    // file untouched.
    std::string missing = font_rom::missing_glyphs(glyphs);
    if (!missing.empty()) return fail(missing);

    const std::vector<uint8_t> image = font_rom::font_image(glyphs);
    const std::string output = argv[1];
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // Closing flushes the buffered bytes, so a full disk may show only here; the stream is
    // therefore tested afterwards.
    out.close();
    if (!out) {
        // Removes a partial image, so that a later step cannot pick it up.
        std::remove(output.c_str());
        return fail("cannot write " + output);
    }
    return 0;
}
