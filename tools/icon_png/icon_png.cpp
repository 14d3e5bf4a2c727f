// icon-png: the program's own icon (host/desktop/resources.cpp) as a PNG with transparency, for
// the desktop's icon theme. Each of its pixels becomes a square block, so the picture stays as
// sharp as the window's own icon at any size that is a multiple of its own.
//
//     icon-png SIZE OUT.png
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/desktop/resources.h"

namespace {

bool write_rgba_png(std::FILE* out, const std::vector<uint8_t>& rgba, int size) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) {
        png_write_row(png, &rgba[static_cast<size_t>(y) * static_cast<size_t>(size) * 4]);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const platform::IconImage icon = resources::icon();
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size <= 0 || size % icon.size != 0) {
        std::fprintf(stderr, "Usage: icon-png SIZE OUT.png (SIZE a multiple of %d)\n", icon.size);
        return 2;
    }
    const int scale = size / icon.size;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const uint32_t rgb = icon.pixels[static_cast<size_t>(y / scale) * static_cast<size_t>(icon.size) +
                                             static_cast<size_t>(x / scale)];
            uint8_t* pixel = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            pixel[0] = static_cast<uint8_t>(rgb >> 16);
            pixel[1] = static_cast<uint8_t>(rgb >> 8);
            pixel[2] = static_cast<uint8_t>(rgb);
            pixel[3] = rgb == 0 ? 0 : 0xFF;  // as the window's icon: 0 is transparent
        }
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    const bool written = out && write_rgba_png(out, rgba, size);
    if (!out || std::fclose(out) != 0 || !written) {
        std::fprintf(stderr, "icon-png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
