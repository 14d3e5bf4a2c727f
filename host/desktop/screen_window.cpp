#include "host/desktop/screen_window.h"

#include <algorithm>

#include "display/display.h"
#include "host/desktop/resources.h"
#include "host/host_state.h"

namespace {
constexpr int32_t BORDERS = resources::SCREEN_BORDERS;  // a one-pixel border on each side
constexpr int32_t STRETCHED_HEIGHT = 600;
constexpr int32_t STATUS_LINES_HEIGHT = resources::STATUS_LINES_HEIGHT;
}  // namespace

int32_t ScreenWindow::scale_that_fits(const platform::Rect& client) {
    int32_t scale = 1;
    while (resources::client_width_at(scale + 1) <= client.width() &&
           resources::client_height_at(scale + 1) <= client.height()) {
        ++scale;
    }
    return scale;
}

void ScreenWindow::place(bool stretched, Placement when) {
    platform::Platform& desktop = platform::current();
    const platform::Rect client = desktop.client_rect(platform::Window::main);
    const int32_t width = client.width();
    const int32_t height = client.height();
    if (stretched) {
        host.blit_width = width;
        host.blit_height = STRETCHED_HEIGHT;
        desktop.set_window_pos(platform::Window::screen, 0, 0, width + BORDERS, STRETCHED_HEIGHT + BORDERS);
        return;
    }
    const int32_t scale = scale_that_fits(client);
    host.blit_width = DISPLAY::width * scale;
    host.blit_height = DISPLAY::height * scale;
    // Centred above the status lines: at creation and on a resize the window with its border,
    // by the Stretch command the picture alone.
    const int32_t border = when == Placement::by_command ? 0 : BORDERS;
    const int32_t x = std::max(0, (width - (host.blit_width + border)) / 2);
    const int32_t y = std::max(0, (height - (host.blit_height + border + STATUS_LINES_HEIGHT)) / 2);
    desktop.set_window_pos(platform::Window::screen, x, y, host.blit_width + BORDERS, host.blit_height + BORDERS);
}

intptr_t ScreenWindow::procedure(const platform::Message& message) {
    platform::Platform& desktop = platform::current();
    switch (message.id) {
        case platform::WM_CREATE:
            place(host.settings.stretch_digit == '1', Placement::at_creation);
            return desktop.default_window_procedure(message);
        case platform::WM_PAINT:
            // The whole picture every time: the desktop clips it to what needs repainting.
            if (display) {
                desktop.stretch_pixels(display->pixels(), DISPLAY::width, DISPLAY::height, host.blit_width,
                                       host.blit_height);
            }
            return 0;
        default: return desktop.default_window_procedure(message);
    }
}
