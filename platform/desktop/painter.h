// Drawing on the cairo context of the window being painted: one line of text on an opaque
// background, and a bottom-up picture enlarged by pixel repetition.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

typedef struct _cairo cairo_t;
typedef struct _PangoFontDescription PangoFontDescription;

namespace platform::desktop {

// The desktop's monospace font at the largest pixel size whose lines fit `line_height`.
PangoFontDescription* status_font(int32_t line_height);

void paint_text(cairo_t* cr, PangoFontDescription* font, const Rect& rect, const std::string& text,
                uint32_t text_rgb, uint32_t background_rgb);

// Nearest-neighbour in device pixels, so that an integral enlargement stays exact at any
// desktop scale.
void paint_pixels(cairo_t* cr, const uint32_t* pixels, int32_t width, int32_t height, int32_t dest_width,
                  int32_t dest_height);

// A top-down picture with its corner at (x, y), each pixel a square of `scale` pixels.
void paint_picture(cairo_t* cr, int32_t x, int32_t y, const uint32_t* pixels, int32_t width, int32_t height,
                   int32_t scale);

void set_source_rgb(cairo_t* cr, uint32_t rgb);

}  // namespace platform::desktop
