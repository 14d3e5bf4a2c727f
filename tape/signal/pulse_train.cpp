#include "tape/signal/pulse_train.h"

#include <algorithm>
#include <bit>

namespace tape_signal {

namespace {

int64_t block_duration(const BlockLayout& layout, const uint8_t* bytes, size_t size) {
    // The checksum counts the ones modulo 65,536; the length needs them all.
    uint64_t ones = static_cast<unsigned>(std::popcount(block_checksum({bytes, size})));
    for (size_t i = 0; i < size; ++i) ones += static_cast<unsigned>(std::popcount(bytes[i]));
    const uint64_t bits = uint64_t{8} * (size + CHECKSUM_BYTES);
    // Twice the bytes (each with its long start pulse); three single longs: after the mark,
    // after the first copy and after the second.
    const uint64_t longs = layout.mark_longs + 3 + 2 * ((size + CHECKSUM_BYTES) + ones);
    const uint64_t shorts = layout.gap_shorts + layout.mark_shorts + PAUSE_SHORTS + 2 * (bits - ones);
    return static_cast<int64_t>(longs) * LONG_PULSE.period_ns() + static_cast<int64_t>(shorts) * SHORT_PULSE.period_ns();
}

}  // namespace

PulseTrain::PulseTrain(const std::vector<TapeRecord>& tape_records, size_t first, size_t count)
    : records(tape_records),
      record_index(std::min(first, tape_records.size())),
      end_index(record_index + std::min(count, records.size() - record_index)) {
    for (size_t i = record_index; i < end_index; ++i) duration += duration_of(records[i]);
    start_block();
}

int64_t PulseTrain::duration_of(const TapeRecord& record) {
    return header_block_duration(record) + block_duration(DATA_LAYOUT, record.data.data(), record.data.size());
}

int64_t PulseTrain::header_block_duration(const TapeRecord& record) {
    return record.header ? block_duration(HEADER_LAYOUT, record.header->data(), record.header->size()) : 0;
}

void PulseTrain::start_block() {
    part = Part::done;
    if (record_index == end_index) return;
    const TapeRecord& record = records[record_index];
    if (!in_data_block && record.header) {
        block_bytes = record.header->data();
        block_size = record.header->size();
        layout = HEADER_LAYOUT;
    } else {
        in_data_block = true;
        block_bytes = record.data.data();
        block_size = record.data.size();
        layout = DATA_LAYOUT;
    }
    checksum = block_checksum({block_bytes, block_size});
    part = Part::gap;
    index_in_part = 0;
}

uint64_t PulseTrain::part_length() const {
    switch (part) {
        case Part::gap: return layout.gap_shorts;
        case Part::mark_longs: return layout.mark_longs;
        case Part::mark_shorts: return layout.mark_shorts;
        case Part::pause: return PAUSE_SHORTS;
        case Part::bytes:
        case Part::copy: return uint64_t{PULSES_PER_BYTE} * (block_size + CHECKSUM_BYTES);
        case Part::mark_end:
        case Part::first_end:
        case Part::copy_end: return 1;
        case Part::done: return 0;
    }
    return 0;
}

uint8_t PulseTrain::byte_with_checksum(size_t index) const {
    if (index < block_size) return block_bytes[index];
    return static_cast<uint8_t>(index == block_size ? checksum >> 8 : checksum);
}

PulseKind PulseTrain::pulse_in_part(uint64_t index) const {
    switch (part) {
        case Part::gap:
        case Part::mark_shorts:
        case Part::pause: return PulseKind::short_pulse;
        case Part::bytes:
        case Part::copy: {
            const uint64_t bit = index % PULSES_PER_BYTE;
            if (bit == 0) return PulseKind::long_pulse;  // the start pulse
            const uint8_t byte = byte_with_checksum(static_cast<size_t>(index / PULSES_PER_BYTE));
            return (byte >> (PULSES_PER_BYTE - 1 - bit)) & 1 ? PulseKind::long_pulse : PulseKind::short_pulse;
        }
        default: return PulseKind::long_pulse;
    }
}

std::optional<PulseKind> PulseTrain::next_pulse() {
    while (part != Part::done) {
        if (index_in_part < part_length()) return pulse_in_part(index_in_part++);
        part = static_cast<Part>(static_cast<uint8_t>(part) + 1);
        index_in_part = 0;
        if (part == Part::done) {
            if (in_data_block) ++record_index;
            in_data_block = !in_data_block;
            start_block();
        }
    }
    return std::nullopt;
}

std::optional<SignalEdge> PulseTrain::next_edge() {
    if (falling_at_ns) {
        const SignalEdge edge{*falling_at_ns, false};
        falling_at_ns.reset();
        return edge;
    }
    const std::optional<PulseKind> pulse = next_pulse();
    if (!pulse) return std::nullopt;
    const PulseShape shape = shape_of(*pulse);
    const SignalEdge edge{pulse_start_ns, true};
    falling_at_ns = pulse_start_ns + shape.high_ns;
    pulse_start_ns += shape.period_ns();
    return edge;
}

}  // namespace tape_signal
