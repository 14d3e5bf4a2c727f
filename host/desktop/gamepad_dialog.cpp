#include "host/desktop/gamepad_dialog.h"

#include <algorithm>
#include <string>

#include "host/desktop/dialogs.h"
#include "host/key_names.h"
#include "keyboard/keyboard.h"

namespace {

constexpr int32_t KEY_VALUE = 2000;  // + the button's place, and so on
constexpr int32_t PREVIOUS_KEY = 2100;
constexpr int32_t NEXT_KEY = 2200;
constexpr int32_t ROW_HEIGHT = 16;

}  // namespace

std::vector<uint8_t> gamepad_key_choices(const KEYBOARD& keyboard) {
    std::vector<uint8_t> choices{0};
    for (int vk = 1; vk < 256; ++vk) {
        const auto key = static_cast<uint8_t>(vk);
        const uint8_t code = keyboard.code_pressed_alone(key);
        const bool in_matrix = std::any_of(keyboard.key_matrix.begin(), keyboard.key_matrix.end(), [code](const auto& row) {
            return std::find(row.begin(), row.end(), code) != row.end();
        });
        if (code != 0 && in_matrix && key_name(key).compare(0, 2, "0x") != 0) choices.push_back(key);
    }
    return choices;
}

platform::DialogDescription gamepad_dialog() {
    platform::DialogDescription dialog{121, "Gamepad buttons", 186, 0, {}};
    int32_t y = 7;
    for (size_t i = 0; i < GAMEPAD_BUTTON_KEYS.size(); ++i) {
        const auto place = static_cast<int32_t>(i);
        dialog.controls.push_back({-1, platform::ControlKind::static_text, std::string(GAMEPAD_BUTTON_KEYS[i].name), 7,
                                   y + 2, 40, 10});
        dialog.controls.push_back({PREVIOUS_KEY + place, platform::ControlKind::push_button, "<", 50, y, 20, 14});
        dialog.controls.push_back({KEY_VALUE + place, platform::ControlKind::value_box, "", 74, y, 80, 14});
        dialog.controls.push_back({NEXT_KEY + place, platform::ControlKind::push_button, ">", 158, y, 20, 14});
        y += ROW_HEIGHT;
    }
    y += 4;
    dialog.controls.push_back({platform::IDOK, platform::ControlKind::default_push_button, "&OK", 74, y, 50, 14});
    dialog.controls.push_back({platform::IDCANCEL, platform::ControlKind::push_button, "&Cancel", 128, y, 50, 14});
    dialog.height = y + 21;
    return dialog;
}

bool gamepad_procedure(GamepadKeys& keys, const std::vector<uint8_t>& choices, platform::DialogWindow& dialog,
                       const platform::Message& message) {
    const auto show = [&](size_t i) { dialog.set_item_text(KEY_VALUE + static_cast<int32_t>(i), key_name(keys[i])); };
    if (message.id == platform::WM_INITDIALOG) {
        center_on_parent(dialog);
        for (size_t i = 0; i < keys.size(); ++i) show(i);
        return true;
    }
    if (message.id != platform::WM_COMMAND) return false;
    const auto id = static_cast<int32_t>(message.wparam & 0xFFFF);
    if (id == platform::IDOK || id == platform::IDCANCEL) {
        dialog.end(id);
        return true;
    }
    const bool next = id >= NEXT_KEY;
    const auto i = static_cast<size_t>(id - (next ? NEXT_KEY : PREVIOUS_KEY));
    if (i >= keys.size()) return false;
    // A key the rules no longer use steps to the first choice.
    const auto at = std::find(choices.begin(), choices.end(), keys[i]);
    const size_t place = at == choices.end() ? 0 : static_cast<size_t>(at - choices.begin());
    keys[i] = choices[(place + (next ? 1 : choices.size() - 1)) % choices.size()];
    show(i);
    return true;
}

bool run_gamepad_dialog(const KEYBOARD& keyboard, GamepadKeys& keys) {
    GamepadKeys chosen = keys;
    const std::vector<uint8_t> choices = gamepad_key_choices(keyboard);
    const int32_t answer = platform::current().run_dialog(
        gamepad_dialog(), platform::Window::main,
        [&](platform::DialogWindow& dialog, const platform::Message& message) {
            return gamepad_procedure(chosen, choices, dialog, message);
        });
    if (answer != platform::IDOK) return false;
    keys = chosen;
    return true;
}
