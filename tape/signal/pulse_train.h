// The ideal signal of records as the machine records them: for each record its header block
// (when it has one), then its data block, each as gap, tape mark, bytes and checksum, pause, and
// the copy. Starts at time 0 with the first pulse's rising edge and ends with the last pulse's
// low level. Edge times are sums of the nominal pulse lengths, so they never drift.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tape/signal/signal_edge.h"
#include "tape/signal/tape_format.h"
#include "tape/signal/tape_record.h"

namespace tape_signal {

class PulseTrain final : public EdgeSource {
public:
    // The records are read as the train runs; they must stay unchanged until it has ended. The
    // train starts with the record `first` (its first edge at time 0) and takes `count` of them
    // at most.
    explicit PulseTrain(const std::vector<TapeRecord>& records, size_t first = 0, size_t count = SIZE_MAX);
    explicit PulseTrain(std::vector<TapeRecord>&&, size_t = 0, size_t = SIZE_MAX) = delete;

    std::optional<PulseKind> next_pulse();
    std::optional<SignalEdge> next_edge() override;

    // From the first pulse's start to the last pulse's end.
    int64_t duration_ns() const { return duration; }
    // A record's train: its header block's (0 without a header), then its data block's.
    static int64_t duration_of(const TapeRecord& record);
    static int64_t header_block_duration(const TapeRecord& record);

private:
    // The parts of a block in the order they are sent.
    enum class Part : uint8_t { gap, mark_longs, mark_shorts, mark_end, bytes, first_end, pause, copy, copy_end, done };

    void start_block();
    uint64_t part_length() const;
    PulseKind pulse_in_part(uint64_t index) const;
    uint8_t byte_with_checksum(size_t index) const;

    const std::vector<TapeRecord>& records;
    int64_t duration = 0;
    size_t record_index = 0;
    size_t end_index = 0;  // the record after the last one taken
    bool in_data_block = false;  // else in the header block of the record
    const uint8_t* block_bytes = nullptr;
    size_t block_size = 0;
    uint16_t checksum = 0;
    BlockLayout layout{};
    Part part = Part::done;
    uint64_t index_in_part = 0;
    // Edges: the time the next pulse starts, and the falling edge of the pulse just begun.
    int64_t pulse_start_ns = 0;
    std::optional<int64_t> falling_at_ns;
};

}  // namespace tape_signal
