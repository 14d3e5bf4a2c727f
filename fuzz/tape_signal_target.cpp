// The tape signal decoder over an arbitrary file taken as a WAV recording: its header, chunk
// sizes, format and samples are whatever the input holds.
// What must hold: a file refused says why and gives no block; a recording's blocks come in
// time order within it; a block read carries exactly the bytes of the copy it names, whose
// checksum is right (128 bytes for a header), and the first copy whenever that one is right; a
// block not read says why; the records the blocks make, when they make some, come back the
// same through the encoder's pulse train and the decoder.
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_directory.h"
#include "fuzz/targets.h"
#include "tape/signal/pulse_train.h"
#include "tape/signal/tape_signal_decoder.h"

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

}  // namespace

int run_tape_signal_input(const uint8_t* bytes, size_t count) {
    static const std::string path = scratch_file("tape.wav");
    write_scratch_file(path, bytes, count);
    const tape_signal::DecodedRecording recording = tape_signal::decode_wav_file(path);
    if (!recording.summary.error.empty()) {
        check(recording.blocks.empty(), "a file refused gives no block");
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
    return 0;
}

}  // namespace fuzz
