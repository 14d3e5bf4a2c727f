// The host side of the data recorder: the Load and Save menus' file dialogs, insert, rewind and
// eject.
#include <optional>

#include "host/host_state.h"
#include "platform/platform.h"
#include "sound/sound_control.h"
#include "sound/sound_stream.h"
#include "tape/data_recorder.h"
#include "tape/tape_files.h"

namespace {

constexpr const char* SAVE_PROPOSAL = "save.mzt";

// The path up to and including its last '/'; empty when it has none.
std::string directory_part(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

platform::FileDialog tape_dialog(const std::string& directory, const std::string& file_name) {
    platform::FileDialog dialog;
    dialog.owner = platform::Window::main;
    dialog.title = "Data Recorder Tape";
    dialog.filters = {{"MZT Files (*.mzt)", "*.mzt"}, {"All Files (*.*)", "*.*"}};
    dialog.initial_directory = directory;
    dialog.file_name = file_name;
    return dialog;
}

void mute_sound() {
    if (host.sound) host.sound->mute();
}

}  // namespace

bool DataRecorder::choose_read_tape() {
    read_tape_dir = read_tape_dir.empty() ? host.program_directory : directory_part(read_tape_path);
    mute_sound();
    platform::FileDialog dialog = tape_dialog(read_tape_dir, read_tape_path);
    const bool inserted = platform::current().open_file_dialog(dialog) && insert_read_tape(dialog.file_name);
    resume_sound();
    return inserted;
}

bool DataRecorder::choose_save_tape() {
    // The proposal never replaces the path of an inserted tape: cancelling the dialog must not
    // send the next saves to another file.
    if (write_tape_dir.empty() && !write_tape_inserted) {
        write_tape_dir = host.program_directory;
        write_tape_path = SAVE_PROPOSAL;
    } else {
        write_tape_dir = directory_part(write_tape_path);
    }
    mute_sound();
    platform::FileDialog dialog = tape_dialog(write_tape_dir, write_tape_path);
    const bool inserted = platform::current().save_file_dialog(dialog) && insert_save_tape(dialog.file_name);
    resume_sound();
    return inserted;
}

bool DataRecorder::insert_read_tape(const std::string& path) {
    read_tape_path = path;
    read_tape_inserted = true;
    rewind_read_tape();
    forget_transfers_of(Transfer::read);
    const std::optional<uint64_t> size = readable_file_size(path);
    if (!size || *size == 0 || *size > LARGEST_TAPE_SIZE) {
        show_message("Too big or zero size");
        eject_read_tape();
        return false;
    }
    read_tape_size = static_cast<uint32_t>(*size);
    return true;
}

bool DataRecorder::insert_save_tape(const std::string& path) {
    write_tape_path = path;
    write_tape_inserted = true;
    emptying_confirmed = false;
    header_awaiting_data.reset();
    forget_transfers_of(Transfer::written);
    // A file that cannot be read but holds data still counts as holding data: appending keeps it.
    // A directory, pipe or device is no tape: writing it could block or overwrite a disk.
    const uint64_t size = stored_file_size(path);
    if (size > LARGEST_TAPE_SIZE || is_special_file(path)) {
        show_message("Too big or zero size");
        eject_write_tape();
        return false;
    }
    write_from_top = size == 0 ? 1 : 0;
    return true;
}

void DataRecorder::eject_read_tape() {
    read_tape_dir.clear();
    read_tape_path.clear();
    read_tape_inserted = false;
    read_tape_size = 0;
    forget_transfers_of(Transfer::read);
}

void DataRecorder::rewind_read_tape() {
    read_position = 0;
    header_just_read = false;
}

void DataRecorder::eject_write_tape() {
    write_tape_dir.clear();
    write_tape_path.clear();
    write_tape_inserted = false;
    write_from_top = 1;
    emptying_confirmed = false;
    header_awaiting_data.reset();
    forget_transfers_of(Transfer::written);
}

bool DataRecorder::rewind_save_tape() {
    const bool holds_data = stored_file_size(write_tape_path) != 0;
    if (holds_data && platform::current().message_box(platform::Window::main, "All data will be lost,Are you sure?",
                                                      "Pellanvortix", platform::Buttons::yes_no,
                                                      platform::Icon::exclamation) != platform::Answer::yes) {
        return false;
    }
    write_from_top = 1;
    emptying_confirmed = holds_data;
    return true;
}

void DataRecorder::forward_save_tape() {
    write_from_top = 0;
    emptying_confirmed = false;
}
