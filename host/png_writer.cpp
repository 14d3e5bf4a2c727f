#include "host/png_writer.h"

#include <png.h>

#include <vector>

bool write_png_bottom_up(std::FILE* out, const uint32_t* pixels, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    auto w = static_cast<size_t>(width);
    auto h = static_cast<size_t>(height);
    std::vector<uint8_t> rgb(w * h * 3);
    for (size_t y = 0; y < h; ++y) {
        const uint32_t* source = pixels + (h - 1 - y) * w;
        uint8_t* row = rgb.data() + y * w * 3;
        for (size_t x = 0; x < w; ++x) {
            row[x * 3 + 0] = static_cast<uint8_t>(source[x] >> 16);
            row[x * 3 + 1] = static_cast<uint8_t>(source[x] >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(source[x]);
        }
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    bool written = png_image_write_to_stdio(&image, out, 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

