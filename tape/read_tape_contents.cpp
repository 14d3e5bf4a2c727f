#include "tape/read_tape_contents.h"

#include <system_error>

#include "tape/signal/mzt_file.h"
#include "tape/signal/tape_kind.h"
#include "tape/signal/tape_signal_decoder.h"

using tape_signal::TapeRecord;

namespace {
// An image's records are held in memory while it plays: up to 16 MiB of them (some 36 hours of
// signal), far beyond any real tape, far below the largest file the recorder takes.
constexpr uint64_t LARGEST_PLAYED_IMAGE = uint64_t{16} << 20;
}  // namespace

std::optional<ReadTapeContents::Stamp> ReadTapeContents::stamp_of(const std::string& path) {
    std::error_code error;
    Stamp stamp{std::filesystem::file_size(path, error), std::filesystem::last_write_time(path, error)};
    if (error) return std::nullopt;
    return stamp;
}

std::string ReadTapeContents::take(const std::string& path) {
    clear();
    tape_path = path;
    if (tape_signal::kind_of(path) != tape_signal::TapeKind::wav) {
        taken = true;
        return {};
    }
    std::string error;
    std::string warning;
    std::optional<std::vector<TapeRecord>> records = tape_signal::records_of_wav_file(path, error, warning);
    if (!records) return error;
    for (TapeRecord& record : *records) {
        const tape_signal::RecordHeader header = tape_signal::image_header(record);
        image.insert(image.end(), header.begin(), header.end());
        image.insert(image.end(), record.data.begin(), record.data.end());
        tape_signal::apply_patch_list(record);
    }
    taken = true;
    recording = true;
    signal = std::make_unique<TapeTimeline>(std::move(*records));
    ++timeline_changes;
    return {};
}

void ReadTapeContents::clear() {
    tape_path.clear();
    taken = false;
    recording = false;
    image.clear();
    read_from.reset();
    signal.reset();
    ++timeline_changes;
}

TapeTimeline* ReadTapeContents::timeline() {
    if (taken && !recording) {
        const std::optional<Stamp> now = stamp_of(tape_path);
        if (!signal || now != read_from) {
            read_from = now;
            read_image_records();
        }
    }
    return signal && signal->duration_ns() > 0 ? signal.get() : nullptr;
}

// The records before any fault: a tape cut short plays as far as it is whole.
void ReadTapeContents::read_image_records() {
    std::vector<TapeRecord> records;
    tape_signal::MztReader reader(tape_path);
    for (TapeRecord record; read_from && read_from->size <= LARGEST_PLAYED_IMAGE && reader.next(record);) {
        tape_signal::apply_patch_list(record);
        records.push_back(std::move(record));
    }
    signal = std::make_unique<TapeTimeline>(std::move(records));
    ++timeline_changes;
}
