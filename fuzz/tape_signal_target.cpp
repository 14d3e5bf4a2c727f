// The tape signal decoder over an arbitrary file taken as a WAV recording: its header, chunk
// sizes, format and samples are whatever the input holds.
// What must hold: a file refused says why and gives no block; a recording's blocks come in
// time order within it; a block read carries exactly the bytes of the copy it names, whose
// checksum is right (128 bytes for a header), and the first copy whenever that one is right; a
// block not read says why; the records the blocks make, when they make some, come back the
// same through the encoder's pulse train and the decoder. The same file as a save tape is
// refused, with the reason, and left as it was, or it takes samples and reads as a recording
// of as many frames more.
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_directory.h"
#include "fuzz/targets.h"
#include "tape/signal/pulse_train.h"
#include "tape/signal/tape_signal_decoder.h"
#include "tape/signal/wav_append.h"

namespace fuzz {

namespace {

using tape_signal::CopyState;
using tape_signal::DecodedBlock;

void check_block(const DecodedBlock& block) {
    if (!block.used) {
        check(!tape_signal::block_problem(block).empty(), "a block not read says why");
        return;
    }
    const tape_signal::CopyReport& copy = block.copies[*block.used];
    check(copy.state == CopyState::ok, "the copy read is one whose checksum is right");
    check(*block.used == 0 || block.copies[0].state != CopyState::ok, "the first copy is read when it is right");
    check(block.bytes.size() == copy.length && tape_signal::block_checksum(block.bytes) == copy.recorded,
          "a block read holds the copy's bytes, which make its checksum");
    check(block.kind == tape_signal::BlockKind::data || block.bytes.size() == mzt::HEADER_SIZE,
          "a header block read holds 128 bytes");
}

std::vector<DecodedBlock> decode_train(const std::vector<tape_signal::TapeRecord>& records) {
    tape_signal::PulseTrain train(records);
    std::vector<DecodedBlock> blocks;
    tape_signal::decode_edges(train, [&](const DecodedBlock& block) { blocks.push_back(block); });
    return blocks;
}

void check_append(const std::string& path, const uint8_t* bytes, size_t count) {
    const std::string why = tape_signal::check_appendable(path);
    const uint64_t frames_before = count == 0 ? 0 : tape_signal::WavReader(path).frame_count();
    tape_signal::WavAppender appender(path, false, {48'000, 8, 1});
    check(appender.error() == why, "the appender refuses exactly what the check refuses, for its reason");
    if (!why.empty()) {
        check(read_scratch_file(path) == std::vector<uint8_t>(bytes, bytes + count), "a file refused is left as it was");
        return;
    }
    appender.samples().put(tape_signal::Level::high, 100);
    appender.samples().put(tape_signal::Level::low, 100);
    check(appender.finish(), "a recording that takes samples takes them");
    const tape_signal::WavReader after(path);
    check(after.error().empty() && after.warning().empty() && after.frame_count() == frames_before + 200,
          "a recording appended to reads whole, with the frames added");
}

}  // namespace

int run_tape_signal_input(const uint8_t* bytes, size_t count) {
    static const std::string path = scratch_file("tape.wav");
    write_scratch_file(path, bytes, count);
    const tape_signal::DecodedRecording recording = tape_signal::decode_wav_file(path);
    if (!recording.summary.error.empty()) {
        check(recording.blocks.empty(), "a file refused gives no block");
        check_append(path, bytes, count);
        return 0;
    }
    double last_s = 0;
    for (const DecodedBlock& block : recording.blocks) {
        check(block.at_s >= last_s && block.at_s <= recording.summary.seconds, "blocks come in order within the recording");
        last_s = block.at_s;
        check_block(block);
    }
    std::string error;
    const auto records = tape_signal::records_of(recording.blocks, error);
    check(records.has_value() != !error.empty(), "the blocks make records, or it is said why not");
    if (records) {
        std::string again;
        check(tape_signal::records_of(decode_train(*records), again) == records,
              "the records come back the same through the encoder and the decoder");
    }
    check_append(path, bytes, count);
    return 0;
}

}  // namespace fuzz
