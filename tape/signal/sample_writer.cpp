#include "tape/signal/sample_writer.h"

namespace tape_signal {

namespace {

constexpr int64_t NS_PER_SECOND = 1'000'000'000;

uint16_t sample_value(Level level, uint16_t bits) {
    if (bits == 8) return level == Level::high ? 0xFF : level == Level::low ? 0x00 : 0x80;
    return level == Level::high ? 0x7FFF : level == Level::low ? 0x8000 : 0x0000;
}

}  // namespace

uint64_t sample_at(int64_t ns, uint32_t sample_rate) {
    // Whole seconds apart, so the product stays in 64 bits for any length; rounded half up.
    const uint64_t seconds = static_cast<uint64_t>(ns / NS_PER_SECOND);
    const uint64_t rest = static_cast<uint64_t>(ns % NS_PER_SECOND);
    return seconds * sample_rate + (2 * rest * sample_rate + NS_PER_SECOND) / (2 * NS_PER_SECOND);
}

SampleWriter::SampleWriter(std::FILE* file, const WavFormat& wav_format) : out(file), format(wav_format) {}

void SampleWriter::put(Level level, uint64_t count) {
    const uint16_t value = sample_value(level, format.bits);
    const uint64_t values = count * format.channels;
    for (uint64_t i = 0; i < values && ok; ++i) {
        buffer[used++] = static_cast<uint8_t>(value);
        if (format.bits == 16) buffer[used++] = static_cast<uint8_t>(value >> 8);
        if (used == buffer.size()) flush();
    }
}

void SampleWriter::put_signal(EdgeSource& edges, int64_t end_ns) {
    uint64_t at = 0;
    Level level = Level::low;
    for (std::optional<SignalEdge> edge = edges.next_edge(); edge && edge->at_ns < end_ns; edge = edges.next_edge()) {
        const uint64_t edge_sample = sample_at(edge->at_ns, format.sample_rate);
        put(level, edge_sample - at);
        at = edge_sample;
        level = edge->high ? Level::high : Level::low;
    }
    put(level, sample_at(end_ns, format.sample_rate) - at);
}

bool SampleWriter::finish() {
    flush();
    return ok;
}

void SampleWriter::flush() {
    ok = ok && std::fwrite(buffer.data(), 1, used, out) == used;
    used = 0;
}

}  // namespace tape_signal
