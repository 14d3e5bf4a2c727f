#include "host/desktop/dialogs.h"

#include <algorithm>
#include <string>

#include "host/desktop/resources.h"
#include "host/host_state.h"

namespace {

constexpr int32_t LOWEST_VOLUME = 0;
constexpr int32_t HIGHEST_VOLUME = 9;

void show_pending_volume(platform::DialogWindow& dialog) {
    dialog.set_item_text(resources::VOLUME_VALUE, std::to_string(host.pending_volume));
}

}  // namespace

void run_about_dialog() {
    platform::current().run_dialog(resources::about_dialog(), platform::Window::main, about_procedure);
}

void run_volume_dialog(int32_t& volume) {
    platform::current().run_dialog(
        resources::volume_dialog(), platform::Window::main,
        [&volume](platform::DialogWindow& dialog, const platform::Message& message) {
            return volume_procedure(volume, dialog, message);
        });
}

// Half the spare space goes on each side. With a 960 x 641 client and a 400 x 200 dialog, x is 560
// / 2 = 280 and y is 441 / 2 = 220. A dialog larger than the client is held at 0 instead of going
// negative.
void center_on_parent(platform::DialogWindow& dialog) {
    const platform::Rect frame = dialog.window_rect();
    const platform::Rect client = platform::current().client_rect(platform::Window::main);
    const int32_t x = std::max(0, (client.width() - frame.width()) / 2);
    const int32_t y = std::max(0, (client.height() - frame.height()) / 2);
    dialog.move(x, y);
}

bool about_procedure(platform::DialogWindow& dialog, const platform::Message& message) {
    if (message.id == platform::WM_INITDIALOG) {
        center_on_parent(dialog);
        return true;
    }
    if (message.id == platform::WM_COMMAND) {
        // The control's id is in the low 16 bits of wparam; the rest is dropped before comparing.
        const auto id = static_cast<int32_t>(message.wparam & 0xFFFF);
        if (id == platform::IDOK || id == platform::IDCANCEL) {
            dialog.end(id);
            return true;
        }
    }
    return false;
}

bool volume_procedure(int32_t& volume, platform::DialogWindow& dialog, const platform::Message& message) {
    switch (message.id) {
        case platform::WM_INITDIALOG:
            center_on_parent(dialog);
            host.pending_volume = volume;
            show_pending_volume(dialog);
            dialog.set_slider_range(resources::VOLUME_SLIDER, LOWEST_VOLUME, HIGHEST_VOLUME);
            dialog.set_slider_tick_frequency(resources::VOLUME_SLIDER, 1);
            dialog.set_slider_position(resources::VOLUME_SLIDER, volume);
            dialog.set_slider_page_size(resources::VOLUME_SLIDER, 1);
            return true;
        case platform::WM_COMMAND: {
            const auto id = static_cast<int32_t>(message.wparam & 0xFFFF);
            if (id == platform::IDOK) {
                volume = host.pending_volume;
                dialog.end(platform::IDOK);
                return true;
            }
            if (id == platform::IDCANCEL) {
                dialog.end(platform::IDCANCEL);
                return true;
            }
            if (id != resources::VOLUME_DOWN && id != resources::VOLUME_UP) return false;
            if (id == resources::VOLUME_DOWN && host.pending_volume > LOWEST_VOLUME) --host.pending_volume;
            if (id == resources::VOLUME_UP && host.pending_volume < HIGHEST_VOLUME) ++host.pending_volume;
            show_pending_volume(dialog);
            dialog.set_slider_position(resources::VOLUME_SLIDER, host.pending_volume);
            return false;
        }
        case platform::WM_HSCROLL:
            if (message.lparam == resources::VOLUME_SLIDER) {
                host.pending_volume = dialog.slider_position(resources::VOLUME_SLIDER);
            }
            show_pending_volume(dialog);
            return false;
        default: return false;
    }
}
