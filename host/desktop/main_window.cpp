/*
 * Turns the main window's messages into actions on the machine, the tapes, the sound and the menu.
 * procedure() sorts the messages: keys go to the keyboard, menu choices and tape notices go
 * through command(), and a dropped file joins the Load MZT path in load_tape(). The chosen clock,
 * frame rate, mute and stretch are kept as digits in host.settings, which create() turns back into
 * check marks. Menu items are enabled to match the tape's state, so code that changes a tape must
 * update them too.
 */
#include "host/desktop/main_window.h"

#include "host/desktop/commands.h"
#include "host/desktop/dialogs.h"
#include "host/desktop/resources.h"
#include "host/desktop/screen_window.h"
#include "host/desktop/status_text.h"
#include "host/host_state.h"
#include "host/machine.h"
#include "keyboard/key_assign.h"
#include "sound/sound_control.h"

namespace {

constexpr uint32_t CLOCK_STANDARD_HZ = 3579545;
constexpr uint32_t CLOCK_SLOW_HZ = 2000000;
constexpr int32_t STATUS_LINE_HEIGHT = 16;
constexpr uint32_t STATUS_TEXT_RGB = 0x00FF00;

platform::Platform& desktop() { return platform::current(); }

void check(uint32_t id, bool checked) { desktop().check_menu_item(id, checked); }
void enable(uint32_t id, bool enabled) { desktop().enable_menu_item(id, enabled); }

// host.sound may be null, in which case there is nothing to mute.
void mute_sound() {
    if (host.sound) host.sound->mute();
}

// The directory part of a path, up to and including its last '/'; empty when it has none.
std::string directory_part(const std::string& path) {
    // For example "/a/keys.txt" gives "/a/", while "keys.txt" gives an empty string.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

MainWindow::MainWindow(Machine& assembled) : machine(assembled) {}

intptr_t MainWindow::procedure(const platform::Message& message) {
    switch (message.id) {
        case platform::WM_CREATE: create(); return 0;
        // The posted 0 becomes the program's exit code once the frame loop reads the quit message.
        case platform::WM_DESTROY: desktop().post_quit(0); return 0;
        case platform::WM_PAINT: paint(); return 0;
        // Alt combinations reach the machine too: the accelerators were taken out before.
        case platform::WM_KEYDOWN:
        case platform::WM_SYSKEYDOWN: key_down(message.wparam); return 0;
        case platform::WM_KEYUP:
        case platform::WM_SYSKEYUP: key_up(message.wparam); return 0;
        case platform::WM_KILLFOCUS: release_held_keys(); return 0;
        case platform::WM_COMMAND: return command(message);
        // The sound is silenced while a menu is open and resumed when the menu loop ends, the same
        // pairing as around the dialogs.
        case platform::WM_INITMENUPOPUP: mute_sound(); return 0;
        case platform::WM_EXITMENULOOP: resume_sound(); return 0;
        case platform::MM_WOM_DONE: on_wave_buffer_done(); return 0;
        // A dropped file skips the file dialog but updates the menu and the tape names exactly as
        // Load MZT does.
        case platform::WM_DROPFILES: load_tape(machine.memory->tape.insert_read_tape(message.path)); return 0;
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
    // Covers the bottom two lines of 16 pixels. With a client height of 641 the first text starts
    // at 609 and the second at 625; the bottom edge stays put while the top moves down.
    platform::Rect line{0, client.bottom - 2 * STATUS_LINE_HEIGHT, client.right, client.bottom};
    for (const std::string& text : status_lines(machine.memory->tape)) {
        desktop().draw_text(line, text, STATUS_TEXT_RGB, resources::BACKGROUND_RGB);
        line.top += STATUS_LINE_HEIGHT;
    }
}

void MainWindow::key_down(uintptr_t vk) {
    // Without a keyboard the key is dropped and the last-key record stays unchanged.
    if (!machine.keyboard) return;
    // Only the low byte of the key code is kept, matching what the keyboard is given.
    host.last_key_down = static_cast<uint16_t>(vk & 0xFF);
    machine.keyboard->key_down_event(static_cast<uint8_t>(vk));
    desktop().invalidate(platform::Window::main, false);
}

void MainWindow::key_up(uintptr_t vk) {
    if (!machine.keyboard) return;
    host.last_key_up = static_cast<uint16_t>(vk & 0xFF);
    machine.keyboard->key_up_event(static_cast<uint8_t>(vk));
    desktop().invalidate(platform::Window::main, false);
}

// A window that loses the focus hears no more key-ups: every key still held is let go.
void MainWindow::release_held_keys() {
    if (!machine.keyboard) return;
    // Going through key_up() makes each release look like a real one, including the last-key
    // record and the repaint request.
    for (uint8_t vk : machine.keyboard->held_keys()) key_up(vk);
}

intptr_t MainWindow::command(const platform::Message& message) {
    DataRecorder& tape = machine.memory->tape;
    // The command id is the low 16 bits of wparam. TAPE_NOTIFY, 0xFFFF, is the largest id that
    // fits this mask.
    switch (static_cast<uint32_t>(message.wparam & 0xFFFF)) {
        case command::CLOCK_2_MHZ: set_clock(true); break;
        case command::CLOCK_3_57_MHZ: set_clock(false); break;
        case command::MUTE_SOUND: toggle_mute(); break;
        case command::VOLUME:
            // The dialog is modal, so the sound is muted before it opens and resumed only after it
            // has closed.
            mute_sound();
            run_volume_dialog();
            resume_sound();
            break;
        case command::LOAD_KEY_ASSIGN: choose_key_assign(); break;
        // At once and without a question; the keyboard reads the program directory's ka.txt again.
        case command::RESET: machine.reset_machine(); break;
        // Only destroys the window; the quit message then follows from WM_DESTROY.
        case command::EXIT: desktop().destroy_window(platform::Window::main); break;
        case command::LOAD_MZT: load_tape(tape.choose_read_tape()); break;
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
        case command::SAVE_MZT:
            // There are three outcomes. A newly chosen tape can be ejected or rewound but not
            // forwarded. A failure that leaves no tape disables all three items. A failure with a
            // tape still inserted leaves the menu alone, since that tape's position has not
            // changed here.
            if (tape.choose_save_tape()) {
                enable(command::SAVE_EJECT, true);
                enable(command::SAVE_REWIND, true);
                enable(command::SAVE_FORWARD, false);
            } else if (!tape.write_tape_inserted) {
                enable(command::SAVE_EJECT, false);
                enable(command::SAVE_REWIND, false);
                enable(command::SAVE_FORWARD, false);
            }
            repaint();
            break;
        case command::SAVE_REWIND: rewind_save_tape(); break;
        // Rewind and Forward swap: once the save tape is at its end, only rewinding makes sense.
        // rewind_save_tape() does the reverse.
        case command::SAVE_FORWARD:
            tape.forward_save_tape();
            enable(command::SAVE_REWIND, true);
            enable(command::SAVE_FORWARD, false);
            break;
        case command::SAVE_EJECT:
            tape.eject_write_tape();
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
        default: return desktop().default_window_procedure(message);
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
        enable(command::LOAD_EJECT, true);
        enable(command::LOAD_REWIND, false);
    } else if (!machine.memory->tape.read_tape_inserted) {
        enable(command::LOAD_EJECT, false);
        enable(command::LOAD_REWIND, false);
    }
    repaint();
}

void MainWindow::rewind_save_tape() {
    // If the recorder refuses to rewind, the menu stays as it was.
    if (!machine.memory->tape.rewind_save_tape()) return;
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

// Changes three things together: the digit kept in the settings, the two check marks and the clock
// rate in use. Slow gives '1' and 2,000,000 Hz, otherwise '0' and 3,579,545 Hz.
void MainWindow::set_clock(bool slow) {
    host.settings.clock_digit = slow ? '1' : '0';
    check(command::CLOCK_2_MHZ, slow);
    check(command::CLOCK_3_57_MHZ, !slow);
    host.cpu_clock_hz = slow ? CLOCK_SLOW_HZ : CLOCK_STANDARD_HZ;
}

// Visits all three rates so that the marks of the two not chosen are cleared. The skip divides 60:
// 1 gives 60 FPS, 2 gives 30 and 4 gives 15. An id outside the table would clear every mark and
// change no rate.
void MainWindow::set_frame_rate(uint32_t chosen) {
    struct Rate {
        uint32_t id;
        char digit;
        int32_t frame_skip;
    };
    for (const Rate& rate : {Rate{command::MAX_60_FPS, '0', 1}, Rate{command::MAX_30_FPS, '1', 2},
                             Rate{command::MAX_15_FPS, '2', 4}}) {
        check(rate.id, rate.id == chosen);
        if (rate.id != chosen) continue;
        host.settings.frame_skip_digit = rate.digit;
        host.frame_skip = rate.frame_skip;
    }
}

void MainWindow::toggle_mute() {
    // Any digit but '1' counts as sounding, so the first toggle from an unexpected digit mutes.
    const bool muted = host.settings.mute_digit != '1';
    host.settings.mute_digit = muted ? '1' : '0';
    // Without a sound object the setting and the check mark still change.
    if (host.sound) {
        if (muted) {
            host.sound->mute();
        } else {
            host.sound->unmute();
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
