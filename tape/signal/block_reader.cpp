#include "tape/signal/block_reader.h"

#include "tape/mzt_image.h"
#include "tape/signal/tape_format.h"

namespace tape_signal {

namespace {

constexpr uint32_t LEAST_GAP = 100;  // shorts before a tape mark
// Either run of a mark; a header's has about 40 of each, a data block's about 20.
constexpr uint32_t LEAST_MARK_RUN = 10;
constexpr uint32_t MOST_MARK_RUN = 60;
constexpr uint32_t LEAST_HEADER_MARK = 60;  // longs and shorts together
// Shorts before the second copy: the 256 of the pause, far more than bytes can hold in a row;
// a run far longer is the next block's gap.
constexpr uint32_t LEAST_PAUSE = 64;
constexpr uint32_t MOST_PAUSE = 2'000;
// What ends a copy: its last long, then the shorts of the pause, read as one more byte of 0.
constexpr uint32_t END_BYTE_SHORTS = 9;
constexpr size_t MOST_COPY_BYTES = LARGEST_BLOCK_SIZE + CHECKSUM_BYTES + 1;

}  // namespace

BlockReader::BlockReader(BlockSink block_sink) : sink(std::move(block_sink)) {
    for (std::vector<uint8_t>& bytes : copy_bytes) bytes.reserve(MOST_COPY_BYTES);
}

void BlockReader::take(const ReadPulse& pulse) {
    switch (state) {
        case State::hunt: return hunt(pulse);
        case State::mark_longs: return mark_longs(pulse);
        case State::mark_shorts: return mark_shorts(pulse);
        case State::bytes: return byte_pulse(pulse);
        case State::seek_copy: return seek_copy(pulse);
    }
}

void BlockReader::hunt(const ReadPulse& pulse) {
    if (pulse.kind == ReadKind::short_pulse) {
        ++shorts;
    } else if (pulse.kind == ReadKind::long_pulse && shorts >= LEAST_GAP) {
        state = State::mark_longs;
        longs = 1;
        block = DecodedBlock{};
        block.at_s = pulse.start_s;
    } else {
        shorts = 0;
    }
}

void BlockReader::mark_longs(const ReadPulse& pulse) {
    if (pulse.kind == ReadKind::long_pulse) {
        if (++longs <= MOST_MARK_RUN) return;
        shorts = 0;
    } else if (pulse.kind == ReadKind::short_pulse && longs >= LEAST_MARK_RUN) {
        state = State::mark_shorts;
        shorts = 1;
        return;
    } else {
        shorts = pulse.kind == ReadKind::short_pulse ? 1 : 0;
    }
    state = State::hunt;
}

void BlockReader::mark_shorts(const ReadPulse& pulse) {
    if (pulse.kind == ReadKind::short_pulse) {
        if (++shorts > MOST_MARK_RUN) state = State::hunt;  // a gap after all
        return;
    }
    if (pulse.kind == ReadKind::long_pulse && shorts >= LEAST_MARK_RUN) {
        block.kind = longs + shorts >= LEAST_HEADER_MARK ? BlockKind::header : BlockKind::data;
        start_copy(0, pulse.end_s);
        return;
    }
    shorts = 0;
    state = State::hunt;
}

void BlockReader::start_copy(size_t index, double at_s) {
    state = State::bytes;
    copy = index;
    copy_bytes[index].clear();
    block.copies[index] = CopyReport{};
    block.copies[index].at_s = at_s;
    bit = -1;
}

void BlockReader::byte_pulse(const ReadPulse& pulse) {
    std::vector<uint8_t>& bytes = copy_bytes[copy];
    if (bit < 0) {
        if (pulse.kind == ReadKind::long_pulse) {
            bit = 7;
            value = 0;
        } else if (pulse.kind == ReadKind::broken) {
            end_copy(pulse.start_s, 0, true);
        } else if (!bytes.empty() && bytes.back() == 0) {
            bytes.pop_back();  // the copy's closing long and the first shorts after it
            end_copy(pulse.start_s, END_BYTE_SHORTS, false);
        } else {
            fail_copy(CopyState::broken_signal, pulse.start_s);
        }
        return;
    }
    if (pulse.kind == ReadKind::broken) {
        // Only the closing long and shorts so far: the signal stopped right after the copy.
        if (value == 0) return end_copy(pulse.start_s, 0, true);
        return fail_copy(CopyState::broken_signal, pulse.start_s);
    }
    value = static_cast<uint8_t>(value | (pulse.kind == ReadKind::long_pulse ? 1 : 0) << bit);
    if (--bit >= 0) return;
    if (bytes.size() == MOST_COPY_BYTES) return fail_copy(CopyState::wrong_length, pulse.start_s);
    bytes.push_back(value);
}

void BlockReader::end_copy(double at_s, uint32_t shorts_after, bool signal_stopped) {
    const std::vector<uint8_t>& bytes = copy_bytes[copy];
    CopyReport& report = block.copies[copy];
    if (bytes.size() < CHECKSUM_BYTES) {
        return fail_copy(signal_stopped ? CopyState::broken_signal : CopyState::wrong_length, at_s);
    }
    report.length = bytes.size() - CHECKSUM_BYTES;
    report.computed = block_checksum({bytes.data(), report.length});
    report.recorded = static_cast<uint16_t>(bytes[report.length] << 8 | bytes[report.length + 1]);
    report.problem_at_s = at_s;
    const bool too_long = report.length > LARGEST_BLOCK_SIZE;
    const bool whole = block.kind == BlockKind::data || report.length == mzt::HEADER_SIZE;
    if (!too_long && whole && report.computed == report.recorded) {
        report.state = CopyState::ok;
    } else if (!too_long && signal_stopped) {
        report.state = CopyState::broken_signal;  // more likely cut short than misread
    } else {
        report.state = whole && !too_long ? CopyState::checksum_wrong : CopyState::wrong_length;
    }
    copy_done(shorts_after);
}

void BlockReader::fail_copy(CopyState failure, double at_s) {
    block.copies[copy].state = failure;
    block.copies[copy].problem_at_s = at_s;
    block.copies[copy].length = copy_bytes[copy].size();
    copy_done(0);
}

void BlockReader::copy_done(uint32_t shorts_after) {
    shorts = shorts_after;
    if (copy == 0) {
        state = State::seek_copy;
        return;
    }
    report();
}

void BlockReader::seek_copy(const ReadPulse& pulse) {
    if (pulse.kind == ReadKind::short_pulse) {
        if (++shorts > MOST_PAUSE) report();  // the next block's gap, kept counting
    } else if (pulse.kind == ReadKind::long_pulse && shorts >= LEAST_PAUSE) {
        start_copy(1, pulse.start_s);
        bit = 7;  // this long is the start pulse of its first byte
        value = 0;
    } else {
        shorts = 0;
    }
}

void BlockReader::report() {
    state = State::hunt;
    block.used.reset();
    block.bytes.clear();
    for (size_t index = 0; index < block.copies.size(); ++index) {
        if (block.copies[index].state != CopyState::ok) continue;
        block.used = index;
        block.bytes.assign(copy_bytes[index].begin(), copy_bytes[index].begin() + block.copies[index].length);
        break;
    }
    sink(block);
}

void BlockReader::finish(double end_s) {
    if (state == State::bytes) {
        if (bit >= 0 && value != 0) {
            fail_copy(CopyState::broken_signal, end_s);
        } else {
            end_copy(end_s, 0, true);
        }
    }
    if (state == State::seek_copy) report();
    state = State::hunt;
    shorts = 0;
}

}  // namespace tape_signal
