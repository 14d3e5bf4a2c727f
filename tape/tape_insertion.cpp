// The tapes going in and out of the data recorder: insert, rewind and eject, as the Load and
// Save menus ask for them.
#include <optional>

#include "tape/data_recorder.h"
#include "tape/tape_files.h"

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
    save_tape_path = path;
    save_tape_inserted = true;
    emptying_confirmed = false;
    header_awaiting_data.reset();
    forget_transfers_of(Transfer::written);
    // A file that cannot be read but holds data still counts as holding data: appending keeps it.
    // A directory, pipe or device is no tape: writing it could block or overwrite a disk.
    const uint64_t size = stored_file_size(path);
    if (size > LARGEST_TAPE_SIZE || is_special_file(path)) {
        show_message("Too big or zero size");
        eject_save_tape();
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

void DataRecorder::eject_save_tape() {
    save_tape_dir.clear();
    save_tape_path.clear();
    save_tape_inserted = false;
    write_from_top = 1;
    emptying_confirmed = false;
    header_awaiting_data.reset();
    forget_transfers_of(Transfer::written);
}

bool DataRecorder::save_tape_holds_data() const { return stored_file_size(save_tape_path) != 0; }

void DataRecorder::rewind_save_tape() {
    write_from_top = 1;
    emptying_confirmed = save_tape_holds_data();
}

void DataRecorder::forward_save_tape() {
    write_from_top = 0;
    emptying_confirmed = false;
}
