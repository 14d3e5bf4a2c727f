#include "host/desktop/keyboard_picture.h"

#include "host/desktop/dialogs.h"
#include "host/key_names.h"
#include "keyboard/key_legends.h"
#include "keyboard/keyboard.h"

namespace {

// In dialog units: keys wide enough for two host key names.
constexpr int32_t KEY_WIDTH = 44;
constexpr int32_t KEY_HEIGHT = 20;
constexpr int32_t GAP = 3;
constexpr int32_t MARGIN = 7;
constexpr int32_t KEYS_PER_ROW = 8;
constexpr int32_t BUTTON_HEIGHT = 14;

}  // namespace

std::string host_keys_of(const KEYBOARD& keyboard, int row, int bit) {
    const uint8_t code = keyboard.key_matrix[static_cast<size_t>(row)][static_cast<size_t>(bit)];
    std::string names;
    if (code == 0) return names;
    for (int vk = 1; vk < 256; ++vk) {
        if (keyboard.code_pressed_alone(static_cast<uint8_t>(vk)) != code) continue;
        const std::string name = key_name(static_cast<uint8_t>(vk));
        // Codes without a name are no key a user can find.
        if (name.compare(0, 2, "0x") == 0) continue;
        names += (names.empty() ? "" : " / ") + name;
    }
    return names;
}

platform::DialogDescription keyboard_picture(const KEYBOARD& keyboard) {
    platform::DialogDescription picture;
    picture.resource_id = 120;
    picture.caption = "The machine's keyboard";
    picture.width = 2 * MARGIN + KEYS_PER_ROW * KEY_WIDTH + (KEYS_PER_ROW - 1) * GAP;
    int32_t row = -1;
    int32_t x = 0;
    int32_t y = MARGIN - KEY_HEIGHT - GAP;
    for (const KeyLegend& key : KEY_LEGENDS) {
        if (key.row != row) {
            row = key.row;
            x = MARGIN;
            y += KEY_HEIGHT + GAP;
        }
        const std::string host = host_keys_of(keyboard, key.row, key.bit);
        picture.controls.push_back({-1, platform::ControlKind::value_box,
                                    std::string(key.label) + "\n" + (host.empty() ? "-" : host), x, y, KEY_WIDTH,
                                    KEY_HEIGHT});
        x += KEY_WIDTH + GAP;
    }
    y += KEY_HEIGHT + 2 * GAP;
    picture.controls.push_back({platform::IDOK, platform::ControlKind::default_push_button, "&OK",
                                picture.width - MARGIN - 50, y, 50, BUTTON_HEIGHT});
    picture.height = y + BUTTON_HEIGHT + MARGIN;
    return picture;
}

void run_keyboard_picture(const KEYBOARD& keyboard) {
    platform::current().run_dialog(keyboard_picture(keyboard), platform::Window::main,
                                   [](platform::DialogWindow& dialog, const platform::Message& message) {
                                       if (message.id == platform::WM_INITDIALOG) {
                                           center_on_parent(dialog);
                                           return true;
                                       }
                                       if (message.id != platform::WM_COMMAND) return false;
                                       dialog.end(static_cast<int32_t>(message.wparam & 0xFFFF));
                                       return true;
                                   });
}
