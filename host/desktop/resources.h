// The desktop program's resources: the window title, menu 102, accelerator table 3, the
// program's icon 104 and the two dialog templates, 103 (About) and 109 (Sound volume).
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace resources {

constexpr const char* TITLE = "Pellanvortix";      // string table entry 1, also the caption of our boxes
constexpr const char* CLASS_NAME = "APPMAIN";      // string table entry 3
constexpr int32_t MAIN_CLIENT_WIDTH = 960;
constexpr int32_t MAIN_CLIENT_HEIGHT = 641;
constexpr uint32_t BACKGROUND_RGB = 0x202020;      // red 32, green 32, blue 32
// Beneath the screen window: the two status lines.
constexpr int32_t STATUS_LINES_HEIGHT = 32;
// The screen window's picture is the display's 320 x 200 at a whole scale, within a one-pixel
// border; the client area that fits it at a scale with the status lines beneath.
constexpr int32_t SCREEN_BORDERS = 2;
constexpr int32_t client_width_at(int32_t scale) { return 320 * scale + SCREEN_BORDERS; }
constexpr int32_t client_height_at(int32_t scale) { return 200 * scale + SCREEN_BORDERS + STATUS_LINES_HEIGHT; }

// The controls of the Sound volume dialog that its procedure addresses.
constexpr int32_t VOLUME_SLIDER = 1001;
constexpr int32_t VOLUME_DOWN = 1002;
constexpr int32_t VOLUME_UP = 1003;
constexpr int32_t VOLUME_VALUE = 1005;

platform::MainWindowDescription main_window();
platform::DialogDescription about_dialog();
platform::DialogDescription volume_dialog();
platform::IconImage icon();

}  // namespace resources
