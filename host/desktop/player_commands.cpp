#include "host/desktop/player_commands.h"

#include "host/desktop/commands.h"
#include "host/desktop/gamepad_dialog.h"
#include "host/desktop/keyboard_picture.h"
#include "host/desktop/resources.h"
#include "host/desktop/screen_window.h"
#include "host/desktop/screenshot.h"
#include "host/host_state.h"
#include "host/machine.h"

namespace {

platform::Platform& desktop() { return platform::current(); }

constexpr uint16_t COMMAND_LOOP = 0x00AD;

// The item of the place-th tape: its digit the mnemonic, the path's '&' none.
std::string menu_text(size_t place, const std::string& path) {
    std::string text = "&";
    text += static_cast<char>('0' + place % 10);
    text += ' ';
    for (const char c : path) {
        text += c;
        if (c == '&') text += c;
    }
    return text;
}

std::string typing_summary(const char* doing, size_t typed, size_t skipped) {
    std::string text = std::string(doing) + " " + std::to_string(typed) + " characters";
    if (skipped > 0) text += ", " + std::to_string(skipped) + " skipped (no key bears them)";
    return text;
}

}  // namespace

PlayerCommands::PlayerCommands(Machine& assembled, AppSettings& app_settings)
    : machine(assembled), settings(app_settings) {}

void PlayerCommands::show_settings() {
    show_recent_tapes();
    if (settings.scale >= 1 && settings.scale <= LARGEST_SCALE) set_scale(settings.scale);
    if (settings.fullscreen) desktop().set_fullscreen(true);
    resized();
}

bool PlayerCommands::command(uint32_t id) {
    if (id >= command::SCALE_1 && id < command::SCALE_1 + LARGEST_SCALE) {
        set_scale(static_cast<int32_t>(id - command::SCALE_1) + 1);
    } else if (id >= command::RECENT_TAPE_1 && id < command::RECENT_TAPE_1 + settings.recent_tapes.size()) {
        // As a file dropped on the window: inserted, the menus following, first in the list.
        const std::string path = settings.recent_tapes[id - command::RECENT_TAPE_1];
        desktop().dispatch_message({platform::Window::main, platform::WM_DROPFILES, 0, 0, path});
    } else if (id == command::CLEAR_RECENT_TAPES) {
        settings.recent_tapes.clear();
        show_recent_tapes();
    } else if (id == command::FULLSCREEN) {
        toggle_fullscreen();
    } else if (id == command::SCREENSHOT) {
        take_screenshot();
    } else if (id == command::PASTE_TEXT) {
        paste();
    } else if (id == command::GAMEPAD_KEYS) {
        with_sound_muted([this] { run_gamepad_dialog(*machine.keyboard, settings.gamepad_keys); });
    } else if (id == command::KEYBOARD_PICTURE) {
        with_sound_muted([this] { run_keyboard_picture(*machine.keyboard); });
    } else {
        return false;
    }
    return true;
}

void PlayerCommands::resized() {
    ScreenWindow::place(host.settings.stretch_digit == '1', ScreenWindow::Placement::at_creation);
    const int32_t scale = ScreenWindow::scale_that_fits(desktop().client_rect(platform::Window::main));
    for (int32_t s = 1; s <= LARGEST_SCALE; ++s) {
        desktop().check_menu_item(command::SCALE_1 + static_cast<uint32_t>(s - 1), s == scale);
    }
    desktop().check_menu_item(command::FULLSCREEN, desktop().fullscreen());
    desktop().invalidate(platform::Window::main, true);
}

void PlayerCommands::set_scale(int32_t scale) {
    settings.scale = scale;
    settings.fullscreen = false;
    desktop().set_client_size(resources::client_width_at(scale), resources::client_height_at(scale));
}

// Escape is the machine's Break: fullscreen ends by the same key or menu item that began it.
void PlayerCommands::toggle_fullscreen() {
    settings.fullscreen = !desktop().fullscreen();
    desktop().set_fullscreen(settings.fullscreen);
}

void PlayerCommands::take_screenshot() {
    std::string path_or_error;
    if (save_screenshot(*machine.display, path_or_error)) {
        tell("Screenshot: " + path_or_error);
    } else {
        desktop().message_box(platform::Window::main, "No screenshot: " + path_or_error, resources::TITLE,
                              platform::Buttons::ok, platform::Icon::none);
    }
}

void PlayerCommands::tape_inserted(const std::string& path) {
    remember_tape(settings, path);
    show_recent_tapes();
}

void PlayerCommands::show_recent_tapes() {
    for (size_t i = 0; i < MOST_RECENT_TAPES; ++i) {
        const auto id = command::RECENT_TAPE_1 + static_cast<uint32_t>(i);
        const bool listed = i < settings.recent_tapes.size();
        if (listed) desktop().set_menu_item_text(id, menu_text(i + 1, settings.recent_tapes[i]));
        desktop().show_menu_item(id, listed);
    }
    desktop().enable_menu_item(command::CLEAR_RECENT_TAPES, !settings.recent_tapes.empty());
}

void PlayerCommands::paste() {
    TypingPlan plan = plan_typing(desktop().clipboard_text());
    const size_t characters = plan.strokes.size();
    const size_t skipped = plan.skipped;
    typist.start(std::move(plan));
    pasting = true;
    tell(typing_summary("Pasting", characters, skipped));
}

void PlayerCommands::type_load_command_at_prompt() {
    load_command_waits = true;
    machine.memory->watch_fetch(COMMAND_LOOP);
}

void PlayerCommands::before_frame() {
    if (load_command_waits && machine.memory->watched_fetch_reached) {
        load_command_waits = false;
        typist.start(plan_typing("L\n"));
    }
    typist.before_frame(*machine.keyboard);
    if (pasting && !typist.typing()) {
        pasting = false;
        tell(typing_summary("Pasted", typist.typed(), typist.skipped()));
    }
}

void PlayerCommands::pad_button(uintptr_t button, bool down) {
    if (button >= GAMEPAD_BUTTON_KEYS.size()) return;
    const uint8_t vk = settings.gamepad_keys[button];
    if (vk == 0) return;
    desktop().dispatch_message({platform::Window::main, down ? platform::WM_KEYDOWN : platform::WM_KEYUP, vk});
}

// As around the machine's own dialogs: silent while the dialog is open, unless muted anyway.
void PlayerCommands::with_sound_muted(const std::function<void()>& dialog) {
    if (machine.sound) machine.sound->mute();
    dialog();
    if (machine.sound && host.settings.mute_digit != '1') machine.sound->unmute();
}

void PlayerCommands::tell(const std::string& message) {
    host.status_message = message;
    desktop().invalidate(platform::Window::main, false);
}
