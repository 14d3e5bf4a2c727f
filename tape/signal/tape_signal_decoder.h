// WAV recordings of tapes to their blocks and records. The file is read piece by piece and
// each block handed on as it is read, so a recording of any length takes bounded memory.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tape/signal/block_reader.h"
#include "tape/signal/signal_edge.h"
#include "tape/signal/tape_record.h"
#include "tape/signal/wav_file.h"

namespace tape_signal {

// Reads the blocks of any signal (a recording's, or a pulse train's) to its end.
void decode_edges(EdgeSource& edges, const BlockSink& on_block);

struct RecordingSummary {
    std::string error;    // why the file is no recording this reads; then nothing else is set
    std::string warning;  // what is missing from a recording read all the same
    WavFormat format{};
    double seconds = 0;
};

// Each block of the recording at path to on_block, as it is read.
RecordingSummary decode_wav_file(const std::string& path, const BlockSink& on_block);

struct DecodedRecording {
    RecordingSummary summary;
    std::vector<DecodedBlock> blocks;
};

// The whole recording's blocks at once.
DecodedRecording decode_wav_file(const std::string& path);

// How blocks make records, as they come: a header block and the data block right after it; a
// data block after anything else stands alone, and so does a header block with no data block
// after it. Each pair goes to the sink, with nullptr for the part it lacks.
class BlockPairing {
public:
    using PairSink = std::function<void(const DecodedBlock* header, const DecodedBlock* data)>;
    explicit BlockPairing(PairSink sink) : on_pair(std::move(sink)) {}

    void take(const DecodedBlock& block);
    // The blocks have ended.
    void finish();

private:
    PairSink on_pair;
    DecodedBlock header;
    bool holds_header = false;
};

// The records the blocks make; when they make none (a block not read, a header without its
// data block or with one of another size), nothing and error says why and where.
std::optional<std::vector<TapeRecord>> records_of(const std::vector<DecodedBlock>& blocks, std::string& error);

// The records of the recording at path. When it holds none to read (it is no recording this
// reads, no tape signal is found in it, or a block cannot be read), nothing, and error says why,
// naming the file; warning says what is missing from a recording read all the same.
std::optional<std::vector<TapeRecord>> records_of_wav_file(const std::string& path, std::string& error,
                                                           std::string& warning);

// "checksum ok", "checksum wrong (0x0123 counted, 0x0124 recorded)", "missing", ...
std::string describe(const CopyReport& copy, BlockKind kind);
// Empty when a copy was read; else what went wrong with each.
std::string block_problem(const DecodedBlock& block);
// "12.345 s"
std::string seconds_text(double seconds);

}  // namespace tape_signal
