// The level of records' pulse train at any time, as a tape played under a read head gives it:
// followed edge by edge while time goes forward, one record's train after the other, and
// started afresh at the record holding the time asked for when it jumps back or far ahead, so
// that no jump walks more than one record's pulses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tape/signal/pulse_train.h"
#include "tape/signal/tape_record.h"

namespace tape_signal {

class SignalPlayer {
public:
    // The records must stay unchanged while the player lives.
    explicit SignalPlayer(const std::vector<TapeRecord>& records);
    explicit SignalPlayer(std::vector<TapeRecord>&&) = delete;

    // The level at ns from the signal's start: low before it and after its end.
    bool high_at(int64_t ns);

    int64_t duration_ns() const { return record_starts.back(); }
    // Where each record's signal starts, and (last) where the signal ends.
    const std::vector<int64_t>& starts() const { return record_starts; }

private:
    void start_train_at(int64_t ns);
    // The record's own train, its edges counted from the signal's start.
    void take_train(size_t record);
    void next_edge();

    const std::vector<TapeRecord>& records;
    std::vector<int64_t> record_starts;
    std::optional<PulseTrain> train;
    int64_t train_start_ns = 0;
    size_t train_record = 0;
    SignalEdge current{0, false};  // the latest edge at or before the time last asked for
    std::optional<SignalEdge> next;
};

}  // namespace tape_signal
