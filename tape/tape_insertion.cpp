// The tapes going in and out of the data recorder: insert, rewind and eject, as the Load and
// Save menus ask for them.
#include <chrono>
#include <filesystem>
#include <optional>

#include "device/state_archive.h"
#include "tape/data_recorder.h"
#include "tape/mzt_image.h"
#include "tape/signal/wav_append.h"
#include "tape/tape_files.h"
#include "tape/tape_transport.h"

bool DataRecorder::insert_read_tape(const std::string& path) {
    read_tape_path = path;
    read_tape_inserted = true;
    chain.reset();
    rewind_read_tape();
    forget_transfers_of(Transfer::read);
    const std::optional<uint64_t> size = readable_file_size(path);
    if (!size || *size == 0 || *size > LARGEST_TAPE_SIZE) {
        show_message("Too big or zero size");
        eject_read_tape();
        return false;
    }
    if (const std::string error = contents.take(path); !error.empty()) {
        show_message(error);
        eject_read_tape();
        return false;
    }
    read_tape_size = static_cast<uint32_t>(contents.is_recording() ? contents.recording_image().size() : *size);
    if (transport) transport->tapes_changed();
    return true;
}

bool DataRecorder::insert_save_tape(const std::string& path) {
    if (transport) transport->break_recording();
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
    if (const std::string why = save_tape_is_recording() ? tape_signal::check_appendable(path) : ""; !why.empty()) {
        show_message(why);
        eject_save_tape();
        return false;
    }
    write_from_top = size == 0 ? 1 : 0;
    if (transport) transport->tapes_changed();
    return true;
}

void DataRecorder::eject_read_tape() {
    read_tape_dir.clear();
    read_tape_path.clear();
    read_tape_inserted = false;
    read_tape_size = 0;
    contents.clear();
    forget_transfers_of(Transfer::read);
    if (transport) transport->tapes_changed();
}

void DataRecorder::rewind_read_tape() {
    read_position = 0;
    header_just_read = false;
    signal_left_ns = 0;
    if (transport) transport->set_signal_place_ns(0);
}

void DataRecorder::eject_save_tape() {
    if (transport) transport->break_recording();
    save_tape_dir.clear();
    save_tape_path.clear();
    save_tape_inserted = false;
    write_from_top = 1;
    emptying_confirmed = false;
    header_awaiting_data.reset();
    forget_transfers_of(Transfer::written);
    if (transport) transport->tapes_changed();
}

bool DataRecorder::save_tape_holds_data() const { return stored_file_size(save_tape_path) != 0; }

void DataRecorder::rewind_save_tape() {
    if (transport) transport->break_recording();
    write_from_top = 1;
    emptying_confirmed = save_tape_holds_data();
}

void DataRecorder::forward_save_tape() {
    if (transport) transport->break_recording();
    write_from_top = 0;
    emptying_confirmed = false;
}

namespace {

int64_t modified_ns(const std::string& path) {
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error) return 0;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count();
}

std::string file_name_of(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

template <class Archive>
void DataRecorder::state(Archive& a) {
    constexpr size_t longest_path = 4096;
    if constexpr (!Archive::loading) read_tape_modified_ns = read_tape_inserted ? modified_ns(read_tape_path) : 0;
    a.field(read_tape_inserted);
    a.field(read_tape_path, longest_path);
    a.field(read_tape_dir, longest_path);
    a.field(read_position);
    a.field(read_tape_size);
    a.field(read_tape_modified_ns);
    a.field(header_just_read);
    a.field(signal_left_ns);
    a.field(save_tape_inserted);
    a.field(save_tape_path, longest_path);
    a.field(save_tape_dir, longest_path);
    a.block(tape_buffer.data(), mzt::HEADER_SIZE);
    a.field(last_transfer);
    a.check(static_cast<int>(last_transfer) <= static_cast<int>(Transfer::written));
    a.field(block_read, tape_buffer.size() - mzt::HEADER_SIZE);
    a.field(block_written.path, longest_path);
    a.field(block_written.start);
    a.field(block_written.length);
    a.field(block_written.as_signal);
    a.field(block_written.bytes, tape_buffer.size() - mzt::HEADER_SIZE);
    a.field(block_written.end);
}

template void DataRecorder::state(StateSaver&);
template void DataRecorder::state(StateLoader&);

std::vector<std::string> DataRecorder::reconnect_tapes() {
    std::vector<std::string> notes;
    chain.reset();
    header_awaiting_data.reset();
    emptying_confirmed = false;
    if (read_tape_inserted) {
        // A recording is decoded again, unless it is the one in already.
        const std::optional<uint64_t> size = read_tape_length();
        if (!size || *size != read_tape_size || modified_ns(read_tape_path) != read_tape_modified_ns) {
            notes.push_back("The read tape " + file_name_of(read_tape_path) +
                            " is not as it was when the state was saved: it is ejected.");
            eject_read_tape();
        }
    }
    if (save_tape_inserted) {
        const std::string path = save_tape_path;
        const std::string folder = save_tape_dir;
        if (stored_file_size(path) > LARGEST_TAPE_SIZE || is_special_file(path) ||
            (save_tape_is_recording() && !tape_signal::check_appendable(path).empty())) {
            notes.push_back("The save tape " + file_name_of(path) + " cannot be written now: it is ejected.");
            eject_save_tape();
        } else {
            // Appended to, from whatever it holds now.
            write_from_top = stored_file_size(path) == 0 ? 1 : 0;
            save_tape_dir = folder;
        }
    }
    return notes;
}
