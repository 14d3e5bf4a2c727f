#include "platform/desktop/painter.h"

#include <pango/pangocairo.h>

#include <memory>

namespace platform::desktop {

namespace {
constexpr int32_t LARGEST_FONT_PIXELS = 16;
constexpr int32_t SMALLEST_FONT_PIXELS = 8;

using Layout = std::unique_ptr<PangoLayout, decltype(&g_object_unref)>;

int32_t line_height_at(PangoFontMap* fonts, PangoFontDescription* font) {
    std::unique_ptr<PangoContext, decltype(&g_object_unref)> context(pango_font_map_create_context(fonts),
                                                                     &g_object_unref);
    Layout layout(pango_layout_new(context.get()), &g_object_unref);
    pango_layout_set_font_description(layout.get(), font);
    pango_layout_set_text(layout.get(), "Read File:gy|", -1);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    return height;
}
}  // namespace

void set_source_rgb(cairo_t* cr, uint32_t rgb) {
    // Each byte becomes a fraction of 255: 0xFF8000 gives 1.0, about 0.502 and 0.0.
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// The caller owns the result and frees it with pango_font_description_free. When not even 8 pixels
// fits, the loop runs out and the font stays at 8.
PangoFontDescription* status_font(int32_t line_height) {
    PangoFontDescription* font = pango_font_description_from_string("Monospace");
    PangoFontMap* fonts = pango_cairo_font_map_get_default();
    for (int32_t pixels = LARGEST_FONT_PIXELS; pixels >= SMALLEST_FONT_PIXELS; --pixels) {
        pango_font_description_set_absolute_size(font, pixels * PANGO_SCALE);
        if (line_height_at(fonts, font) <= line_height) break;
    }
    return font;
}

void paint_text(cairo_t* cr, PangoFontDescription* font, const Rect& rect, const std::string& text,
                uint32_t text_rgb, uint32_t background_rgb) {
    Layout layout(pango_cairo_create_layout(cr), &g_object_unref);
    pango_layout_set_font_description(layout.get(), font);
    // Line breaks in the text do not start a new line in this mode.
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    pango_layout_set_text(layout.get(), text.c_str(), static_cast<int>(text.size()));
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout.get(), &width, &height);
    cairo_save(cr);
    cairo_rectangle(cr, rect.left, rect.top, rect.width(), rect.height());
    cairo_clip(cr);
    set_source_rgb(cr, background_rgb);
    // The background covers the measured text, not the whole rectangle; the clip cuts off whatever
    // is larger than the rectangle.
    cairo_rectangle(cr, rect.left, rect.top, width, height);
    cairo_fill(cr);
    set_source_rgb(cr, text_rgb);
    cairo_move_to(cr, rect.left, rect.top);
    pango_cairo_show_layout(cr, layout.get());
    cairo_restore(cr);
}

void paint_pixels(cairo_t* cr, const uint32_t* pixels, int32_t width, int32_t height, int32_t dest_width,
                  int32_t dest_height) {
    if (!pixels || width <= 0 || height <= 0 || dest_width <= 0 || dest_height <= 0) return;
    // 0x00RRGGBB words are cairo's RGB24 pixels; cairo only reads them here.
    cairo_surface_t* picture = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels)), CAIRO_FORMAT_RGB24, width, height,
        width * 4);
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, dest_width, dest_height);
    cairo_clip(cr);
    // Bottom-up: the last row in memory is the top of the picture.
    cairo_translate(cr, 0, dest_height);
    // The negative height flips the picture about the origin just moved to the bottom edge. For
    // 192 rows drawn 384 high, the scale is -2: row 0 starts at y = 384 and the end of row 191
    // reaches y = 0.
    cairo_scale(cr, static_cast<double>(dest_width) / width, -static_cast<double>(dest_height) / height);
    cairo_set_source_surface(cr, picture, 0, 0);
    // The filter belongs to the source pattern, so it can only be set once the picture is the
    // source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(picture);
}

void paint_picture(cairo_t* cr, int32_t x, int32_t y, const uint32_t* pixels, int32_t width, int32_t height,
                   int32_t scale) {
    if (!pixels || width <= 0 || height <= 0 || scale <= 0) return;
    cairo_surface_t* picture = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels)), CAIRO_FORMAT_RGB24, width, height,
        width * 4);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rectangle(cr, 0, 0, width * scale, height * scale);
    cairo_clip(cr);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(picture);
}

}  // namespace platform::desktop
