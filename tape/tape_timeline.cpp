#include "tape/tape_timeline.h"

#include <algorithm>

#include "tape/mzt_image.h"
#include "tape/signal/pulse_train.h"
#include "tape/signal/tape_format.h"

namespace {

using tape_signal::PulseTrain;
using tape_signal::TapeRecord;

// From a block's start to the start of its tape mark.
constexpr int64_t gap_ns(const tape_signal::BlockLayout& layout) {
    return int64_t{layout.gap_shorts} * tape_signal::SHORT_PULSE.period_ns();
}

}  // namespace

TapeTimeline::TapeTimeline(std::vector<TapeRecord> tape_records) : records(std::move(tape_records)), player(records) {
    uint64_t byte = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        const TapeRecord& record = records[i];
        const int64_t start = player.starts()[i];
        spans.push_back({byte, start, start + PulseTrain::header_block_duration(record), record.header.has_value()});
        byte += mzt::HEADER_SIZE + record.data.size();
    }
    image_bytes = byte;
}

int64_t TapeTimeline::time_of(ImagePlace at) const {
    const auto after = std::upper_bound(spans.begin(), spans.end(), at.byte,
                                        [](uint64_t byte, const Span& span) { return byte < span.byte; });
    if (after == spans.begin() || at.byte >= image_bytes) return duration_ns();
    const Span& span = *std::prev(after);
    const uint64_t into = at.byte - span.byte;
    if (into == 0) return span.start_ns;
    if (into <= mzt::HEADER_SIZE) return span.data_ns;
    return after == spans.end() ? duration_ns() : after->start_ns;
}

TapeTimeline::ImagePlace TapeTimeline::place_of(int64_t ns) const {
    const auto after = std::upper_bound(spans.begin(), spans.end(), ns,
                                        [](int64_t at, const Span& span) { return at < span.start_ns; });
    if (after == spans.begin()) return {0, false};
    if (ns >= duration_ns()) return {image_bytes, false};
    const Span& span = *std::prev(after);
    if (span.has_header && ns <= span.start_ns + gap_ns(tape_signal::HEADER_LAYOUT)) return {span.byte, false};
    if (ns <= span.data_ns + gap_ns(tape_signal::DATA_LAYOUT)) {
        return span.has_header ? ImagePlace{span.byte + mzt::HEADER_SIZE, true} : ImagePlace{span.byte, false};
    }
    return {after == spans.end() ? image_bytes : after->byte, false};
}
