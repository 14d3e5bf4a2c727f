#include "tape/signal/signal_player.h"

#include <algorithm>

namespace tape_signal {

SignalPlayer::SignalPlayer(const std::vector<TapeRecord>& tape_records) : records(tape_records) {
    record_starts.reserve(records.size() + 1);
    int64_t at = 0;
    for (const TapeRecord& record : records) {
        record_starts.push_back(at);
        at += PulseTrain::duration_of(record);
    }
    record_starts.push_back(at);
}

void SignalPlayer::start_train_at(int64_t ns) {
    // The last record starting at or before ns.
    const auto after = std::upper_bound(record_starts.begin(), record_starts.end() - 1, ns);
    take_train(static_cast<size_t>(std::max<std::ptrdiff_t>(0, after - record_starts.begin() - 1)));
    current = {train_start_ns, false};
}

void SignalPlayer::take_train(size_t record) {
    train_record = record;
    train_start_ns = record_starts[record];
    train.emplace(records, record, 1);
    next_edge();
}

void SignalPlayer::next_edge() {
    next = train->next_edge();
    if (next) {
        next->at_ns += train_start_ns;
    } else if (train_record + 1 < records.size()) {
        take_train(train_record + 1);
    }
}

bool SignalPlayer::high_at(int64_t ns) {
    if (ns < 0 || ns >= duration_ns()) return false;
    // Walked on into the next record at most; anything farther, or back, starts afresh.
    const size_t farthest = std::min(train_record + 2, records.size());
    if (!train || ns < current.at_ns || ns >= record_starts[farthest]) start_train_at(ns);
    while (next && next->at_ns <= ns) {
        current = *next;
        next_edge();
    }
    return current.high;
}

}  // namespace tape_signal
