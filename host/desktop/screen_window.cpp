#include "host/desktop/screen_window.h"

#include "display/display.h"
#include "host/host_state.h"

namespace {
constexpr int32_t BORDERS = 2;  // a one-pixel border on each side
constexpr int32_t DOUBLED_WIDTH = 640;
constexpr int32_t DOUBLED_HEIGHT = 400;
constexpr int32_t STRETCHED_HEIGHT = 600;
constexpr int32_t STATUS_LINES_HEIGHT = 32;
}  // namespace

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
    host.blit_width = DOUBLED_WIDTH;
    host.blit_height = DOUBLED_HEIGHT;
    // Centred above the status lines: at creation the window with its border, by the Stretch
    // command the picture alone.
    const int32_t border = when == Placement::at_creation ? BORDERS : 0;
    const int32_t x = (width - (DOUBLED_WIDTH + border)) / 2;
    const int32_t y = (height - (DOUBLED_HEIGHT + border + STATUS_LINES_HEIGHT)) / 2;
    desktop.set_window_pos(platform::Window::screen, x, y, DOUBLED_WIDTH + BORDERS, DOUBLED_HEIGHT + BORDERS);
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
