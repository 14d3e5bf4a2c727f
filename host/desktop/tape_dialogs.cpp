#include "host/desktop/tape_dialogs.h"

#include <string>

#include "host/file_paths.h"
#include "host/host_state.h"
#include "platform/platform.h"
#include "tape/data_recorder.h"

namespace {

constexpr const char* SAVE_PROPOSAL = "save.mzt";

platform::FileDialog tape_dialog(const std::string& directory, const std::string& file_name) {
    platform::FileDialog dialog;
    dialog.owner = platform::Window::main;
    dialog.title = "Data Recorder Tape";
    dialog.filters = {{"Tapes (*.mzt;*.mzf;*.wav)", "*.mzt;*.mzf;*.wav"},
                      {"MZT Files (*.mzt)", "*.mzt"},
                      {"All Files (*.*)", "*.*"}};
    dialog.initial_directory = directory;
    dialog.file_name = file_name;
    return dialog;
}

}  // namespace

bool choose_read_tape(DataRecorder& tape) {
    tape.read_tape_dir = tape.read_tape_dir.empty() ? host.program_directory : directory_part(tape.read_tape_path);
    platform::FileDialog dialog = tape_dialog(tape.read_tape_dir, tape.read_tape_path);
    return platform::current().open_file_dialog(dialog) && tape.insert_read_tape(dialog.file_name);
}

bool choose_save_tape(DataRecorder& tape) {
    // The proposal never replaces the path of an inserted tape: cancelling the dialog must not
    // send the next saves to another file.
    if (tape.save_tape_dir.empty() && !tape.save_tape_inserted) {
        tape.save_tape_dir = host.program_directory;
        tape.save_tape_path = SAVE_PROPOSAL;
    } else {
        tape.save_tape_dir = directory_part(tape.save_tape_path);
    }
    platform::FileDialog dialog = tape_dialog(tape.save_tape_dir, tape.save_tape_path);
    return platform::current().save_file_dialog(dialog) && tape.insert_save_tape(dialog.file_name);
}

bool rewind_save_tape(DataRecorder& tape) {
    if (tape.save_tape_holds_data() &&
        platform::current().message_box(platform::Window::main, "All data will be lost,Are you sure?", "Pellanvortix",
                                        platform::Buttons::yes_no, platform::Icon::exclamation) != platform::Answer::yes) {
        return false;
    }
    tape.rewind_save_tape();
    return true;
}
