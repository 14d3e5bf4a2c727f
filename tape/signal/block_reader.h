// The blocks in a train of read pulses. A block is found by its tape mark after a gap (the
// mark's length tells a header block from a data block); its bytes run until the pause or gap
// after them, so a data block needs no header to be read. Both copies are read and their
// checksums checked; the block's bytes are those of the first copy whose checksum is right.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "tape/signal/pulse_reader.h"

namespace tape_signal {

enum class BlockKind : uint8_t { header, data };

enum class CopyState : uint8_t {
    ok,
    checksum_wrong,
    wrong_length,   // a header copy of other than 128 bytes, or more bytes than a block holds
    broken_signal,  // a pulse neither short nor long, or the signal stopping, inside the bytes
    missing,        // the recording ends first, or the next block's gap comes
};

struct CopyReport {
    CopyState state = CopyState::missing;
    double at_s = 0;          // where its first byte starts
    double problem_at_s = 0;  // where it broke off or grew too long
    size_t length = 0;        // its bytes without the checksum
    uint16_t computed = 0;    // the checksum of its bytes
    uint16_t recorded = 0;    // the checksum the copy carries
};

struct DecodedBlock {
    BlockKind kind = BlockKind::data;
    double at_s = 0;  // where its tape mark starts
    std::array<CopyReport, 2> copies;
    std::optional<size_t> used;  // the copy read, when one was
    std::vector<uint8_t> bytes;  // its bytes, without the checksum
};

using BlockSink = std::function<void(const DecodedBlock&)>;

class BlockReader {
public:
    explicit BlockReader(BlockSink sink);

    void take(const ReadPulse& pulse);
    // The signal ended at end_s: a block under way is reported as far as it came.
    void finish(double end_s);

private:
    enum class State : uint8_t { hunt, mark_longs, mark_shorts, bytes, seek_copy };

    void hunt(const ReadPulse& pulse);
    void mark_longs(const ReadPulse& pulse);
    void mark_shorts(const ReadPulse& pulse);
    void byte_pulse(const ReadPulse& pulse);
    void seek_copy(const ReadPulse& pulse);
    void start_copy(size_t index, double at_s);
    // The copy's bytes have ended: after the pause or gap (shorts_after of its shorts taken
    // already), or where the signal stopped.
    void end_copy(double at_s, uint32_t shorts_after, bool signal_stopped);
    void fail_copy(CopyState state, double at_s);
    void copy_done(uint32_t shorts_after);
    void report();

    BlockSink sink;
    State state = State::hunt;
    uint32_t shorts = 0;
    uint32_t longs = 0;
    DecodedBlock block;
    size_t copy = 0;
    std::array<std::vector<uint8_t>, 2> copy_bytes;
    int bit = -1;  // the next bit of the byte under way, 7 down to 0; -1 before its start pulse
    uint8_t value = 0;
};

}  // namespace tape_signal
