// The data recorder's side of the cassette signal: the read tape's contents (a recording's
// decoded image) and its signal, the place on the tape the instant routines share with the deck,
// and what the deck records onto the save tape.
#include <algorithm>

#include "tape/data_recorder.h"
#include "tape/mzt_image.h"
#include "tape/signal/mzt_file.h"
#include "tape/signal/tape_kind.h"
#include "tape/tape_files.h"
#include "tape/tape_timeline.h"
#include "tape/tape_transport.h"

bool DataRecorder::read_tape_is_recording() const {
    return tape_signal::kind_of(read_tape_path) == tape_signal::TapeKind::wav;
}

ReadTapeContents* DataRecorder::contents_now() {
    if (!read_tape_inserted) return nullptr;
    if (contents.path() != read_tape_path) contents.take(read_tape_path);
    return contents.usable() ? &contents : nullptr;
}

TapeFile DataRecorder::open_read_tape() {
    if (!read_tape_is_recording()) return TapeFile(read_tape_path, "rb");
    static const std::vector<uint8_t> no_image;
    const ReadTapeContents* now = contents_now();
    return TapeFile(now ? now->recording_image() : no_image);
}

TapeTimeline* DataRecorder::read_signal() {
    ReadTapeContents* now = contents_now();
    return now ? now->timeline() : nullptr;
}

std::optional<uint64_t> DataRecorder::read_tape_length() {
    if (!read_tape_is_recording()) return readable_file_size(read_tape_path);
    const ReadTapeContents* now = contents_now();
    if (!now) return std::nullopt;
    return now->recording_image().size();
}

void DataRecorder::follow_signal() {
    if (!transport || !read_tape_inserted) return;
    const int64_t place = transport->signal_place_ns();
    if (place == signal_left_ns) return;
    if (TapeTimeline* timeline = read_signal()) {
        const TapeTimeline::ImagePlace at = timeline->place_of(place);
        // Within the image, which is never longer than the largest tape.
        read_position = static_cast<uint32_t>(at.byte);
        header_just_read = at.header_read;
    }
}

void DataRecorder::leave_signal() {
    if (!transport || !read_tape_inserted) return;
    const TapeTimeline* timeline = read_signal();
    signal_left_ns = timeline ? timeline->time_of({read_position, header_just_read}) : 0;
    transport->set_signal_place_ns(signal_left_ns);
}

bool DataRecorder::save_tape_is_recording() const {
    return tape_signal::kind_of(save_tape_path) == tape_signal::TapeKind::wav;
}

bool DataRecorder::record_levels(const std::vector<save_tape_signal::LevelRun>& runs, int64_t from_ns) {
    if (!save_tape_inserted || !save_tape_is_recording()) return false;
    if (!save_tape_signal::append_levels(save_tape_path, take_from_top(), runs, from_ns, LARGEST_TAPE_SIZE)) return false;
    notify(TAPE_WRITTEN);
    return true;
}

bool DataRecorder::record_decoded(const tape_signal::TapeRecord& record) {
    if (!save_tape_inserted || save_tape_is_recording()) return false;
    std::vector<uint8_t> bytes(mzt::HEADER_SIZE + record.data.size());
    const tape_signal::RecordHeader header = tape_signal::image_header(record);
    std::copy(header.begin(), header.end(), bytes.begin());
    std::copy(record.data.begin(), record.data.end(), bytes.begin() + mzt::HEADER_SIZE);
    if (!write_save_tape(take_from_top() ? "wb" : "ab", bytes.data(), bytes.size())) return false;
    notify(TAPE_WRITTEN);
    return true;
}

void DataRecorder::report_unsaved_signal(const std::string& why) {
    show_message("The signal written was not saved: " + why);
}
