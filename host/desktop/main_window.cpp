#include "host/desktop/main_window.h"

#include "host/desktop/commands.h"
#include "host/desktop/debug_window.h"
#include "host/desktop/dialogs.h"
#include "host/desktop/player_commands.h"
#include "host/desktop/resources.h"
#include "host/desktop/screen_window.h"
#include "host/desktop/status_text.h"
#include "host/desktop/tape_dialogs.h"
#include "host/desktop/state_slots.h"
#include "host/desktop/time_controls.h"
#include "host/state/machine_file.h"
#include "host/file_paths.h"
#include "host/host_state.h"
#include "host/machine.h"
#include "host/sound_output.h"
#include "keyboard/key_assign.h"

namespace {

constexpr int32_t STATUS_LINE_HEIGHT = 16;
constexpr uint32_t STATUS_TEXT_RGB = 0x00FF00;

platform::Platform& desktop() { return platform::current(); }

void check(uint32_t id, bool checked) { desktop().check_menu_item(id, checked); }
void enable(uint32_t id, bool enabled) { desktop().enable_menu_item(id, enabled); }

}  // namespace

MainWindow::MainWindow(Machine& assembled) : machine(assembled) {}

intptr_t MainWindow::procedure(const platform::Message& message) {
    switch (message.id) {
        case platform::WM_CREATE: create(); return 0;
        case platform::WM_DESTROY: desktop().post_quit(0); return 0;
        case platform::WM_PAINT: paint(); return 0;
        // Alt combinations reach the machine too: the accelerators were taken out before.
        case platform::WM_KEYDOWN:
        case platform::WM_SYSKEYDOWN: key_down(message.wparam, desktop().right_shift_down()); return 0;
        case platform::WM_KEYUP:
        case platform::WM_SYSKEYUP: key_up(message.wparam); return 0;
        case platform::WM_KILLFOCUS: release_held_keys(); return 0;
        case platform::WM_COMMAND: return command(message);
        case platform::WM_INITMENUPOPUP: mute_sound(); return 0;
        case platform::WM_EXITMENULOOP: resume_sound(); return 0;
        case platform::MM_WOM_DONE: on_wave_buffer_done(); return 0;
        case platform::WM_DROPFILES: load_tape(machine.memory->tape.insert_read_tape(message.path)); return 0;
        case platform::WM_SIZE:
            if (player) player->resized();
            return 0;
        case platform::WM_GAMEPAD:
            if (player) player->pad_button(message.wparam, message.lparam != 0);
            return 0;
        default: return desktop().default_window_procedure(message);
    }
}

// The menus as the settings left them; no tape is inserted yet.
void MainWindow::create() {
    const Settings& settings = host.settings;
    // Digits outside the expected set fall back to a default: any clock digit but '1' marks 3.57
    // MHz, and any frame rate digit but '1' or '2' marks 60 FPS. So one item of each group is
    // always marked. Only the marks are set here, not host.cpu_clock_hz or host.frame_skip.
    check(command::CLOCK_2_MHZ, settings.clock_digit == '1');
    check(command::CLOCK_3_57_MHZ, settings.clock_digit != '1');
    check(command::MAX_60_FPS, settings.frame_skip_digit != '1' && settings.frame_skip_digit != '2');
    check(command::MAX_30_FPS, settings.frame_skip_digit == '1');
    check(command::MAX_15_FPS, settings.frame_skip_digit == '2');
    check(command::STRETCH, settings.stretch_digit == '1');
    if (settings.mute_digit == '1') {
        check(command::MUTE_SOUND, true);
    } else {
        resume_sound();
        check(command::MUTE_SOUND, false);
    }
    for (uint32_t id : {command::LOAD_REWIND, command::LOAD_EJECT, command::SAVE_REWIND, command::SAVE_FORWARD,
                        command::SAVE_EJECT}) {
        enable(id, false);
    }
}

void MainWindow::paint() {
    const platform::Rect client = desktop().client_rect(platform::Window::main);
    platform::Rect line{0, client.bottom - 2 * STATUS_LINE_HEIGHT, client.right, client.bottom};
    for (const std::string& text : status_lines(machine)) {
        desktop().draw_text(line, text, STATUS_TEXT_RGB, resources::BACKGROUND_RGB);
        line.top += STATUS_LINE_HEIGHT;
    }
}

void MainWindow::key_down(uintptr_t vk, bool right_shift) {
    if (!machine.keyboard) return;
    host.last_key_down = static_cast<uint16_t>(vk & 0xFF);
    if (own_key_down(static_cast<uint8_t>(vk))) return;
    machine.keyboard->key_down_event(static_cast<uint8_t>(vk), right_shift);
    desktop().invalidate(platform::Window::main, false);
}

void MainWindow::key_up(uintptr_t vk) {
    if (!machine.keyboard) return;
    host.last_key_up = static_cast<uint16_t>(vk & 0xFF);
    if (own_key_up(static_cast<uint8_t>(vk))) return;
    machine.keyboard->key_up_event(static_cast<uint8_t>(vk));
    desktop().invalidate(platform::Window::main, false);
}

// A window that loses the focus hears no more key-ups: every key still held is let go.
void MainWindow::release_held_keys() {
    if (!machine.keyboard) return;
    for (uint8_t vk : machine.keyboard->held_keys()) key_up(vk);
    for (int vk = 0; vk < 256; ++vk) {
        if (own_keys_held[static_cast<size_t>(vk)]) key_up(static_cast<uintptr_t>(vk));
    }
}

// A key of our own commands, unless the key-assign rules give it to the machine. A command of
// a single press acts once however long the key repeats; a held one acts until the key goes up.
bool MainWindow::own_key_down(uint8_t vk) {
    const std::optional<CommandKey> own = command_key(own_keys, vk);
    if (!time || !own || machine.keyboard->claims(vk)) return false;
    if (own_keys_held[vk]) return true;
    own_keys_held[vk] = true;
    if (own->command == command::WARP && own->held) {
        time->hold_warp(true);
    } else if (own->command == command::REWIND && own->held) {
        time->hold_rewind(true);
    } else {
        desktop().dispatch_message({platform::Window::main, platform::WM_COMMAND, own->command, 0});
        return true;
    }
    show_time_state();
    return true;
}

bool MainWindow::own_key_up(uint8_t vk) {
    if (!own_keys_held[vk]) return false;
    own_keys_held[vk] = false;
    const std::optional<CommandKey> own = command_key(own_keys, vk);
    if (own && own->held && own->command == command::WARP) time->hold_warp(false);
    if (own && own->held && own->command == command::REWIND) time->hold_rewind(false);
    show_time_state();
    return true;
}

void MainWindow::time_command(uint32_t id) {
    if (!time) return;
    switch (id) {
        case command::PAUSE: time->toggle_pause(); break;
        case command::STEP_FRAME: time->step_frame(); break;
        case command::WARP: time->toggle_warp(); break;
        case command::REWIND: time->rewind_one_second(); break;
        default: return;
    }
    show_time_state();
    desktop().invalidate(platform::Window::screen, false);
}

void MainWindow::show_time_state() {
    check(command::PAUSE, time->paused());
    check(command::WARP, time->warp_chosen());
}

intptr_t MainWindow::command(const platform::Message& message) {
    if (debug && debug->command(static_cast<uint32_t>(message.wparam & 0xFFFF))) return 0;
    DataRecorder& tape = machine.memory->tape;
    switch (static_cast<uint32_t>(message.wparam & 0xFFFF)) {
        case command::CLOCK_2_MHZ: set_clock(true); break;
        case command::CLOCK_3_57_MHZ: set_clock(false); break;
        case command::MUTE_SOUND: toggle_mute(); break;
        case command::VOLUME:
            mute_sound();
            if (machine.sound) run_volume_dialog(machine.sound->volume);
            resume_sound();
            break;
        case command::LOAD_KEY_ASSIGN: choose_key_assign(); break;
        // At once and without a question; the keyboard reads the program directory's ka.txt again.
        case command::RESET: machine.reset_machine(); break;
        case command::EXIT: desktop().destroy_window(platform::Window::main); break;
        case command::LOAD_MZT: {
            mute_sound();
            const bool inserted = choose_read_tape(tape);
            resume_sound();
            load_tape(inserted);
            break;
        }
        case command::LOAD_REWIND:
            tape.rewind_read_tape();
            enable(command::LOAD_REWIND, false);
            break;
        case command::LOAD_EJECT:
            tape.eject_read_tape();
            enable(command::LOAD_EJECT, false);
            enable(command::LOAD_REWIND, false);
            repaint();
            break;
        case command::SAVE_MZT: {
            mute_sound();
            const bool inserted = choose_save_tape(tape);
            resume_sound();
            if (inserted) {
                enable(command::SAVE_EJECT, true);
                enable(command::SAVE_REWIND, true);
                enable(command::SAVE_FORWARD, false);
            } else if (!tape.save_tape_inserted) {
                enable(command::SAVE_EJECT, false);
                enable(command::SAVE_REWIND, false);
                enable(command::SAVE_FORWARD, false);
            }
            repaint();
            break;
        }
        case command::SAVE_REWIND: rewind_save_tape(); break;
        case command::SAVE_FORWARD:
            tape.forward_save_tape();
            enable(command::SAVE_REWIND, true);
            enable(command::SAVE_FORWARD, false);
            break;
        case command::SAVE_EJECT:
            tape.eject_save_tape();
            enable(command::SAVE_EJECT, false);
            enable(command::SAVE_REWIND, false);
            enable(command::SAVE_FORWARD, false);
            repaint();
            break;
        case command::MAX_60_FPS:
        case command::MAX_30_FPS:
        case command::MAX_15_FPS: set_frame_rate(static_cast<uint32_t>(message.wparam & 0xFFFF)); break;
        case command::STRETCH: toggle_stretch(); break;
        case command::ABOUT:
            mute_sound();
            run_about_dialog();
            resume_sound();
            break;
        case command::TAPE_NOTIFY: tape_notice(message.lparam); break;
        case command::MENU_BAR: desktop().open_menu_bar(); break;
        case command::PAUSE:
        case command::STEP_FRAME:
        case command::WARP:
        case command::REWIND: time_command(static_cast<uint32_t>(message.wparam & 0xFFFF)); break;
        case command::SAVE_STATE:
        case command::LOAD_STATE:
        case command::SLOT_1:
        case command::SLOT_1 + 1:
        case command::SLOT_1 + 2:
        case command::SLOT_1 + 3:
        case command::SAVE_STATE_FILE:
        case command::LOAD_STATE_FILE: state_command(static_cast<uint32_t>(message.wparam & 0xFFFF)); break;
        default:
            if (player && player->command(static_cast<uint32_t>(message.wparam & 0xFFFF))) break;
            return desktop().default_window_procedure(message);
    }
    return 0;
}

// Keeps the Rewind items in step with the recorder as the tape moves. After a write the save tape
// can be rewound, and there is nothing to forward to. Codes other than these three are ignored.
void MainWindow::tape_notice(intptr_t code) {
    switch (code) {
        case DataRecorder::TAPE_AT_TOP: enable(command::LOAD_REWIND, false); break;
        case DataRecorder::TAPE_IN_MIDDLE: enable(command::LOAD_REWIND, true); break;
        case DataRecorder::TAPE_WRITTEN:
            enable(command::SAVE_REWIND, true);
            enable(command::SAVE_FORWARD, false);
            break;
        default: break;
    }
}

// The menu states after Load MZT or a dropped file: a new tape starts at its top; a refused one
// leaves no tape; a cancelled dialog leaves the inserted tape as it was.
void MainWindow::load_tape(bool inserted) {
    if (inserted) {
        if (player) player->tape_inserted(machine.memory->tape.read_tape_path);
        enable(command::LOAD_EJECT, true);
        enable(command::LOAD_REWIND, false);
    } else if (!machine.memory->tape.read_tape_inserted) {
        enable(command::LOAD_EJECT, false);
        enable(command::LOAD_REWIND, false);
    }
    repaint();
}

void MainWindow::rewind_save_tape() {
    if (!::rewind_save_tape(machine.memory->tape)) return;
    enable(command::SAVE_REWIND, false);
    enable(command::SAVE_FORWARD, true);
}

void MainWindow::choose_key_assign() {
    KEYBOARD& keyboard = *machine.keyboard;
    platform::FileDialog dialog;
    dialog.owner = platform::Window::main;
    dialog.title = "KeyAssign Data";
    dialog.filters = {{"TXT Files (*.txt)", "*.txt"}, {"All Files (*.*)", "*.*"}};
    dialog.initial_directory = directory_part(keyboard.assign_path);
    dialog.file_name = keyboard.assign_path;
    mute_sound();
    if (desktop().open_file_dialog(dialog)) {
        // The chosen path is stored before loading, so it stays the keyboard's path even if the
        // load fails, and the next dialog opens there.
        keyboard.assign_path = dialog.file_name;
        // The reader has shown its own message for a faulty line; a file it cannot open gets only this one.
        if (::load_key_assign(keyboard, keyboard.assign_path) == 0) {
            desktop().message_box(platform::Window::none, "setting is force default", "ERROR", platform::Buttons::ok,
                                  platform::Icon::none);
        }
    }
    resume_sound();
}

void MainWindow::set_clock(bool slow) {
    host.settings.clock_digit = slow ? '1' : '0';
    check(command::CLOCK_2_MHZ, slow);
    check(command::CLOCK_3_57_MHZ, !slow);
    machine.clock.cpu_clock_hz = slow ? MachineClock::slow_hz : MachineClock::standard_hz;
}

void MainWindow::set_frame_rate(uint32_t chosen) {
    struct Rate {
        uint32_t id;
        char digit;
    };
    for (const Rate& rate : {Rate{command::MAX_60_FPS, '0'}, Rate{command::MAX_30_FPS, '1'}, Rate{command::MAX_15_FPS, '2'}}) {
        check(rate.id, rate.id == chosen);
        if (rate.id != chosen) continue;
        host.settings.frame_skip_digit = rate.digit;
        host.frame_skip = frame_skip_for(rate.digit);
    }
}

void MainWindow::toggle_mute() {
    const bool muted = host.settings.mute_digit != '1';
    host.settings.mute_digit = muted ? '1' : '0';
    if (machine.sound) {
        if (muted) {
            machine.sound->mute();
        } else {
            machine.sound->unmute();
        }
    }
    check(command::MUTE_SOUND, muted);
}

void MainWindow::toggle_stretch() {
    const bool stretched = host.settings.stretch_digit != '1';
    host.settings.stretch_digit = stretched ? '1' : '0';
    check(command::STRETCH, stretched);
    // The screen window is moved and resized at once; its by_command placement centres the picture
    // without counting the border.
    ScreenWindow::place(stretched, ScreenWindow::Placement::by_command);
}

// Shows the new tape names at once.
void MainWindow::repaint() {
    desktop().invalidate(platform::Window::main, true);
    // Forces the paint now; the key handlers only invalidate and leave the paint for later.
    desktop().update_window(platform::Window::main);
}

void MainWindow::mute_sound() {
    if (machine.sound) machine.sound->mute();
}

// After a menu or a modal dialog closes: the sound again, unless the user has muted it.
void MainWindow::resume_sound() {
    if (machine.sound && host.settings.mute_digit != '1') machine.sound->unmute();
}

// The wave output finished a buffer: the next one is queued and the played one counted.
void MainWindow::on_wave_buffer_done() {
    if (!sound_output) return;
    sound_output->refill();
    host.sound_buffers_played += 1;
}

void MainWindow::use_slots(StateSlots* state_slots) {
    slots = state_slots;
    show_slots();
}

void MainWindow::state_command(uint32_t id) {
    if (!slots) return;
    std::string message;
    std::vector<std::string> notes;
    if (id >= command::SLOT_1 && id < command::SLOT_1 + StateSlots::count) {
        slots->current = static_cast<int>(id - command::SLOT_1) + 1;
        tell("Slot " + std::to_string(slots->current));
    } else if (id == command::SAVE_STATE) {
        if (slots->save(machine, slots->current, message)) {
            tell(message);
        } else {
            desktop().message_box(platform::Window::main, message, "Pellanvortix", platform::Buttons::ok, platform::Icon::none);
        }
    } else if (id == command::LOAD_STATE) {
        if (slots->load(machine, slots->current, message, notes)) {
            tell(message);
            after_state_loaded(notes);
        } else {
            desktop().message_box(platform::Window::main, message, "Pellanvortix", platform::Buttons::ok, platform::Icon::none);
        }
    } else {
        state_file_command(id == command::SAVE_STATE_FILE);
    }
    show_slots();
}

void MainWindow::state_file_command(bool save) {
    platform::FileDialog dialog;
    dialog.owner = platform::Window::main;
    dialog.title = save ? "Save State" : "Load State";
    dialog.filters = {{"States (*.pvstate)", "*.pvstate"}, {"All Files (*.*)", "*.*"}};
    dialog.initial_directory = directory_part(slots->path(1));
    mute_sound();
    const bool chosen = save ? desktop().save_file_dialog(dialog) : desktop().open_file_dialog(dialog);
    resume_sound();
    if (!chosen) return;
    std::string error;
    std::vector<std::string> notes;
    const bool done = save ? state::save_state_file(machine, dialog.file_name, error)
                           : state::load_state_file(machine, dialog.file_name, error, notes);
    if (!done) {
        desktop().message_box(platform::Window::main, std::string(save ? "The state was not saved: " : "The state was not loaded: ") + error,
                              "Pellanvortix", platform::Buttons::ok, platform::Icon::none);
        return;
    }
    tell(std::string(save ? "State saved to " : "State loaded from ") + dialog.file_name);
    if (!save) after_state_loaded(notes);
}

// The slots' items with their times of saving, the current one checked.
void MainWindow::show_slots() {
    if (!slots) return;
    for (int slot = 1; slot <= StateSlots::count; ++slot) {
        const uint32_t id = command::SLOT_1 + static_cast<uint32_t>(slot - 1);
        const std::string label = slots->save_label(slot);
        desktop().set_menu_item_text(id, "Slot " + std::to_string(slot) + label.substr(label.find(" (")) +
                                             " (Keypad " + std::to_string(slot) + ")");
        check(id, slot == slots->current);
    }
}

// A restored machine: its clock in the Clock menu and the settings, its tapes in the Load and
// Save menus, the keys held now let go, and what could not come back said.
void MainWindow::after_state_loaded(const std::vector<std::string>& notes) {
    const bool slow = machine.clock.cpu_clock_hz == MachineClock::slow_hz;
    host.settings.clock_digit = slow ? '1' : '0';
    check(command::CLOCK_2_MHZ, slow);
    check(command::CLOCK_3_57_MHZ, !slow);
    const DataRecorder& tape = machine.memory->tape;
    enable(command::LOAD_EJECT, tape.read_tape_inserted);
    enable(command::LOAD_REWIND, tape.read_tape_inserted && tape.read_position != 0);
    enable(command::SAVE_EJECT, tape.save_tape_inserted);
    enable(command::SAVE_REWIND, tape.save_tape_inserted);
    enable(command::SAVE_FORWARD, false);
    release_held_keys();
    for (const std::string& note : notes) {
        desktop().message_box(platform::Window::main, note, "Pellanvortix", platform::Buttons::ok, platform::Icon::none);
    }
    desktop().invalidate(platform::Window::screen, false);
}

void MainWindow::tell(const std::string& message) {
    host.status_message = message;
    repaint();
}
