// A screenshot: the display's frame buffer as an RGB PNG (the runner's --screenshot, the
// desktop program's Screenshot).
#pragma once

#include <cstdint>
#include <cstdio>

// pixels: width x height words 0x00RRGGBB, stored bottom-up (the last row first), as the display
// keeps them. The PNG's first row is the top of the picture.
bool write_png_bottom_up(std::FILE* out, const uint32_t* pixels, int width, int height);
