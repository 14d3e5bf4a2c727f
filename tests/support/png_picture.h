// A PNG file the runner wrote, read back as RGB pixels for a test to look at.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

struct Picture {
    std::vector<uint8_t> rgb;
    uint32_t width = 0;
    uint32_t height = 0;
    // The pixel at (x, y) as 0x00RRGGBB.
    uint32_t at(uint32_t x, uint32_t y) const {
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    }
};

// An empty picture when the file cannot be read as a PNG.
inline Picture read_png(const std::string& path) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
        picture.rgb = std::move(rgb);
        picture.width = image.width;
        picture.height = image.height;
    }
    png_image_free(&image);
    return picture;
}
