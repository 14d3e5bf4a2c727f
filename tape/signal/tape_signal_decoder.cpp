#include "tape/signal/tape_signal_decoder.h"

#include <algorithm>
#include <cstdio>

#include "tape/mzt_image.h"

#include "tape/signal/grouped_number.h"
#include "tape/signal/pulse_reader.h"
#include "tape/signal/recording_edges.h"
#include "tape/signal/tape_format.h"

namespace tape_signal {

namespace {

std::string hex_word(uint16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", value);
    return text;
}

std::string block_name(const DecodedBlock& block) {
    return std::string(block.kind == BlockKind::header ? "the header block" : "the data block") + " at " +
           seconds_text(block.at_s);
}

}  // namespace

void decode_edges(EdgeSource& edges, const BlockSink& on_block) {
    PulseReader pulses;
    BlockReader blocks(on_block);
    double last_s = 0;
    while (const std::optional<SignalEdge> edge = edges.next_edge()) {
        last_s = static_cast<double>(edge->at_ns) / 1e9;
        if (const std::optional<ReadPulse> pulse = pulses.take(*edge)) blocks.take(*pulse);
    }
    blocks.finish(last_s);
}

RecordingSummary decode_wav_file(const std::string& path, const BlockSink& on_block) {
    RecordingSummary summary;
    WavReader wav(path);
    summary.error = wav.error();
    if (!summary.error.empty()) return summary;
    summary.warning = wav.warning();
    summary.format = wav.format();
    summary.seconds = wav.seconds();
    RecordingEdges edges(wav);
    decode_edges(edges, on_block);
    return summary;
}

DecodedRecording decode_wav_file(const std::string& path) {
    DecodedRecording recording;
    recording.summary = decode_wav_file(path, [&](const DecodedBlock& block) { recording.blocks.push_back(block); });
    return recording;
}

void BlockPairing::take(const DecodedBlock& block) {
    if (block.kind == BlockKind::header) {
        finish();
        header = block;
        holds_header = true;
        return;
    }
    on_pair(holds_header ? &header : nullptr, &block);
    holds_header = false;
}

void BlockPairing::finish() {
    if (holds_header) on_pair(&header, nullptr);
    holds_header = false;
}

std::optional<std::vector<TapeRecord>> records_of(const std::vector<DecodedBlock>& blocks, std::string& error) {
    for (const DecodedBlock& block : blocks) {
        if (!block.used) {
            error = block_name(block) + " cannot be read: " + block_problem(block);
            return std::nullopt;
        }
    }
    std::vector<TapeRecord> records;
    BlockPairing pairing([&](const DecodedBlock* header, const DecodedBlock* data) {
        if (!error.empty()) return;
        if (!data) {
            error = block_name(*header) + " has no data block after it";
            return;
        }
        TapeRecord& record = records.emplace_back();
        record.data = data->bytes;
        if (!header) return;
        record.header.emplace();
        std::copy(header->bytes.begin(), header->bytes.end(), record.header->begin());
        const uint16_t size = mzt::read_word(record.header->data() + mzt::SIZE_OFFSET);
        if (data->bytes.size() != size) {
            error = block_name(*data) + " holds " + grouped(data->bytes.size()) + " bytes, its header says " + grouped(size);
        }
    });
    error.clear();
    for (const DecodedBlock& block : blocks) pairing.take(block);
    pairing.finish();
    if (!error.empty()) return std::nullopt;
    return records;
}

std::optional<std::vector<TapeRecord>> records_of_wav_file(const std::string& path, std::string& error,
                                                           std::string& warning) {
    const DecodedRecording recording = decode_wav_file(path);
    error = recording.summary.error;
    warning = recording.summary.warning;
    if (!error.empty()) return std::nullopt;
    if (recording.blocks.empty()) {
        error = path + ": no tape signal found";
        return std::nullopt;
    }
    std::optional<std::vector<TapeRecord>> records = records_of(recording.blocks, error);
    if (!records) error = path + ": " + error;
    return records;
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

std::string describe(const CopyReport& copy, BlockKind kind) {
    switch (copy.state) {
        case CopyState::ok: return "checksum ok";
        case CopyState::checksum_wrong:
            return "checksum wrong (" + hex_word(copy.computed) + " counted, " + hex_word(copy.recorded) + " recorded)";
        case CopyState::wrong_length:
            if (copy.length > LARGEST_BLOCK_SIZE) {
                return "runs past " + grouped(LARGEST_BLOCK_SIZE) + " bytes at " + seconds_text(copy.problem_at_s);
            }
            if (kind == BlockKind::header) return "holds " + grouped(copy.length) + " bytes, not a header's 128";
            return "ends before its checksum";
        case CopyState::broken_signal: return "the signal breaks off at " + seconds_text(copy.problem_at_s);
        case CopyState::missing: return "missing";
    }
    return {};
}

std::string block_problem(const DecodedBlock& block) {
    if (block.used) return {};
    return "copy 1 " + describe(block.copies[0], block.kind) + "; copy 2 " + describe(block.copies[1], block.kind);
}

}  // namespace tape_signal
