#include "display/display.h"

#include "device/state_archive.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::array<uint32_t, 8> colours = {
    0x000000,  // black
    0x0000FF,  // blue
    0xFF0000,  // red
    0xFF00FF,  // magenta
    0x00FF00,  // green
    0x00FFFF,  // cyan
    0xFFFF00,  // yellow
    0xFFFFFF,  // white
};

}  // namespace

DISPLAY::DISPLAY() { clear_frame_buffer(); }

void DISPLAY::initialize() {
    clear_frame_buffer();
    picture_shown = true;
    load_font();
    palette = colours;
}

void DISPLAY::reset() { initialize(); }

void DISPLAY::receive_signal(int32_t id, uint32_t value, uint32_t mask) {
    if (id != SIG_DISPLAY_GATE || !(mask & 1)) return;
    const bool shown = value & 1;
    if (shown == picture_shown) return;
    picture_shown = shown;
    if (line_dirty_link) std::fill_n(line_dirty_link, height, 1);
}

void DISPLAY::clear_frame_buffer() {
    frame_buffer.assign(static_cast<size_t>(width) * height, 0);
}

// A missing file keeps the glyphs already loaded; a short one replaces only the glyphs it holds.
void DISPLAY::load_font() {
    file_path = font_path;
    std::FILE* file = std::fopen(file_path.c_str(), "rb");
    if (!file) return;
    std::array<uint8_t, sizeof(font_rom)> image;
    size_t length = std::fread(image.data(), 1, image.size(), file);
    std::fclose(file);
    std::memcpy(font_rom.data(), image.data(), length);
}

void DISPLAY::render_line(int32_t y) {
    if (!text_vram_link || !color_vram_link || y < 0 || y >= height) return;
    uint32_t* pixel = frame_buffer.data() + memory_row_offset(y);
    if (!picture_shown) {
        std::fill_n(pixel, width, palette[0]);
        return;
    }
    const int32_t first_cell = (y / 8) * columns;
    const int32_t glyph_line = y % 8;
    for (int32_t cell = first_cell; cell < first_cell + columns; ++cell) {
        const uint32_t attribute = color_vram_link[cell];
        const uint32_t glyph = text_vram_link[cell] + ((attribute & 0x80) ? 256 : 0);
        const uint32_t pattern = font_rom[glyph * 8 + glyph_line];
        const uint32_t foreground = palette[(attribute >> 4) & 7];
        const uint32_t background = palette[attribute & 7];
        for (int bit = 7; bit >= 0; --bit) {
            *pixel++ = (pattern >> bit) & 1 ? foreground : background;
        }
    }
}

void DISPLAY::render_all() {
    for (int32_t y = 0; y < height; ++y) render_line(y);
}

template <class Archive>
void DISPLAY::state(Archive& a, bool with_picture) {
    a.field(picture_shown);
    if (with_picture) a.block(frame_buffer.data(), frame_buffer.size() * sizeof(uint32_t));
    if constexpr (Archive::loading) {
        if (!with_picture) render_all();
    }
}

template void DISPLAY::state(StateSaver&, bool);
template void DISPLAY::state(StateLoader&, bool);
