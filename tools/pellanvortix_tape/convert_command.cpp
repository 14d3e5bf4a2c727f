#include "tools/pellanvortix_tape/convert_command.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "host/runner/output_file.h"
#include "tape/signal/mzt_file.h"
#include "tape/signal/pulse_train.h"
#include "tape/signal/tape_signal_decoder.h"
#include "tools/pellanvortix_tape/tape_tool.h"

namespace tape_tool {

namespace {

using tape_signal::TapeRecord;

struct Tape {
    std::vector<TapeRecord> records;
    std::string error;
    std::vector<std::string> notes;  // what the output keeps otherwise than the input had it
};

constexpr const char* TOO_LONG = ": its recording would take more than the 4 GiB a WAV file holds";

bool too_long_for_wav(int64_t signal_ns, const tape_signal::EncoderOptions& options) {
    return tape_signal::encoded_data_bytes(signal_ns, options) > tape_signal::LARGEST_WAV_DATA_BYTES;
}

bool same_file(const std::string& in, const std::string& out) {
    std::error_code error;
    return std::filesystem::exists(out, error) && std::filesystem::equivalent(in, out, error);
}

// The records to record: as the machine gets them from the image, with each patch list applied.
Tape read_mzt(const std::string& path, const tape_signal::EncoderOptions& options) {
    Tape tape;
    tape_signal::MztReader reader(path);
    int64_t signal_ns = 0;
    TapeRecord record;
    while (reader.next(record)) {
        if (record.header && mzt::has_patch_list(record.header->data())) {
            tape_signal::apply_patch_list(record);
            tape.notes.push_back("record " + std::to_string(tape.records.size() + 1) +
                                 ": its patch list is applied to the data recorded");
        }
        signal_ns += tape_signal::PulseTrain::duration_of(record);
        // Checked as the records come, so that a huge image is refused before it is all read.
        if (too_long_for_wav(signal_ns, options)) {
            tape.error = path + TOO_LONG;
            return tape;
        }
        tape.records.push_back(record);
    }
    tape.error = reader.error();
    return tape;
}

Tape read_wav(const std::string& path, bool to_mzt) {
    Tape tape;
    std::string warning;
    if (std::optional<std::vector<TapeRecord>> records = tape_signal::records_of_wav_file(path, tape.error, warning)) {
        tape.records = std::move(*records);
    }
    if (!warning.empty()) tape.notes.push_back(path + ": " + warning);
    for (size_t i = 0; i < tape.records.size() && to_mzt; ++i) {
        if (tape.records[i].header) continue;
        tape.notes.push_back("record " + std::to_string(i + 1) +
                             " is a data block without a header: kept under a header made up for it (\"" +
                             tape_signal::DATA_ONLY_MARK + "\")");
    }
    return tape;
}

bool write_tape(std::FILE* out, const std::vector<TapeRecord>& records, TapeKind kind,
                const tape_signal::EncoderOptions& options) {
    if (kind == TapeKind::wav) return tape_signal::write_tape_wav(out, records, options);
    for (const TapeRecord& record : records) {
        if (!tape_signal::write_mzt_record(out, record)) return false;
    }
    return true;
}

}  // namespace

int run_convert(const std::string& in, const std::string& out, const tape_signal::EncoderOptions& options) {
    const std::optional<TapeKind> in_kind = kind_of(in);
    const std::optional<TapeKind> out_kind = kind_of(out);
    for (const std::string* path : {&in, &out}) {
        if (!kind_of(*path)) {
            complain(*path + ": not a tape by its name (.mzt, .mzf or .wav)");
            return EXIT_USAGE;
        }
    }
    if (*in_kind == TapeKind::mzt && *out_kind == TapeKind::mzt) {
        complain("both are MZT images: nothing to convert");
        return EXIT_USAGE;
    }
    if (same_file(in, out)) {
        complain(out + " is the input itself; it is never overwritten");
        return EXIT_USAGE;
    }
    if (const std::string error = runner::check_output_path(out); !error.empty()) {
        complain(error);
        return EXIT_FAILED;
    }
    const Tape tape = *in_kind == TapeKind::mzt ? read_mzt(in, options) : read_wav(in, *out_kind == TapeKind::mzt);
    if (!tape.error.empty()) {
        complain(tape.error);
        return EXIT_FAILED;
    }
    if (*out_kind == TapeKind::wav && too_long_for_wav(tape_signal::PulseTrain(tape.records).duration_ns(), options)) {
        complain(in + TOO_LONG);
        return EXIT_FAILED;
    }
    const std::string error = runner::write_output_file(
        out, [&](std::FILE* file) { return write_tape(file, tape.records, *out_kind, options); });
    if (!error.empty()) {
        complain(error);
        return EXIT_FAILED;
    }
    for (const std::string& note : tape.notes) std::printf("%s\n", note.c_str());
    std::printf("%s: %s\n", out.c_str(), count_text(tape.records.size(), "record", "records").c_str());
    return EXIT_DONE;
}

}  // namespace tape_tool
