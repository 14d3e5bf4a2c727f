/*
 * Expands a square icon of 0xRRGGBB values into a new RGBA pixbuf, turning down sizes and pixel
 * counts that do not fit together.
 */
#include "platform/desktop/icon_pixbuf.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace platform::desktop {

GdkPixbuf* icon_pixbuf(const IconImage& icon) {
    const size_t count = static_cast<size_t>(icon.size) * static_cast<size_t>(icon.size);
    if (icon.size <= 0 || icon.pixels.size() < count) return nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, icon.size, icon.size);
    if (!pixbuf) return nullptr;
    guchar* row = gdk_pixbuf_get_pixels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    // Rows advance by the stride, which may exceed size * 4 bytes.
    for (int32_t y = 0; y < icon.size; ++y, row += stride) {
        for (int32_t x = 0; x < icon.size; ++x) {
            const uint32_t rgb = icon.pixels[static_cast<size_t>(y) * static_cast<size_t>(icon.size) + static_cast<size_t>(x)];
            guchar* pixel = row + x * 4;
            pixel[0] = static_cast<guchar>(rgb >> 16);
            pixel[1] = static_cast<guchar>(rgb >> 8);
            pixel[2] = static_cast<guchar>(rgb);
            // The whole 32-bit value is compared, so 0x00FF8040 gives 255, 128, 64 at full alpha.
            pixel[3] = rgb == 0 ? 0 : 0xFF;
        }
    }
    return pixbuf;
}

}  // namespace platform::desktop
