#include "tape/signal/tape_signal_encoder.h"

#include <array>

#include "tape/signal/pulse_train.h"

namespace tape_signal {

namespace {

constexpr int64_t NS_PER_SECOND = 1'000'000'000;

enum class Level { low, high, silence };

// Sample data through a fixed buffer, little-endian whatever the host.
class SampleWriter {
public:
    SampleWriter(std::FILE* file, uint16_t sample_bits) : out(file), bits(sample_bits) {}

    void put(Level level, uint64_t count) {
        const uint16_t value = bits == 8 ? (level == Level::high ? 0xFF : level == Level::low ? 0x00 : 0x80)
                                         : (level == Level::high ? 0x7FFF : level == Level::low ? 0x8000 : 0x0000);
        for (; count > 0 && ok; --count) {
            buffer[used++] = static_cast<uint8_t>(value);
            if (bits == 16) buffer[used++] = static_cast<uint8_t>(value >> 8);
            if (used == buffer.size()) flush();
        }
    }
    bool finish() {
        flush();
        return ok;
    }

private:
    void flush() {
        ok = ok && std::fwrite(buffer.data(), 1, used, out) == used;
        used = 0;
    }

    std::FILE* out;
    uint16_t bits;
    std::array<uint8_t, 8192> buffer{};  // even, so a 16-bit sample never straddles a flush
    size_t used = 0;
    bool ok = true;
};

uint64_t silence_frames(const EncoderOptions& options) {
    return uint64_t{options.sample_rate} * options.silence_ms / 1000;
}

}  // namespace

uint64_t sample_at(int64_t ns, uint32_t sample_rate) {
    // Whole seconds apart, so the product stays in 64 bits for any length; rounded half up.
    const uint64_t seconds = static_cast<uint64_t>(ns / NS_PER_SECOND);
    const uint64_t rest = static_cast<uint64_t>(ns % NS_PER_SECOND);
    return seconds * sample_rate + (2 * rest * sample_rate + NS_PER_SECOND) / (2 * NS_PER_SECOND);
}

uint64_t encoded_data_bytes(int64_t signal_ns, const EncoderOptions& options) {
    return (2 * silence_frames(options) + sample_at(signal_ns, options.sample_rate)) * (options.bits / 8u);
}

bool write_tape_wav(std::FILE* out, const std::vector<TapeRecord>& records, const EncoderOptions& options) {
    PulseTrain train(records);
    const uint64_t data_bytes = encoded_data_bytes(train.duration_ns(), options);
    if (data_bytes > LARGEST_WAV_DATA_BYTES) return false;
    const auto header = wav_header(options.format(), static_cast<uint32_t>(data_bytes));
    if (std::fwrite(header.data(), 1, header.size(), out) != header.size()) return false;

    SampleWriter samples(out, options.bits);
    samples.put(Level::silence, silence_frames(options));
    uint64_t at = 0;
    Level level = Level::low;
    while (const std::optional<SignalEdge> edge = train.next_edge()) {
        const uint64_t edge_sample = sample_at(edge->at_ns, options.sample_rate);
        samples.put(level, edge_sample - at);
        at = edge_sample;
        level = edge->high ? Level::high : Level::low;
    }
    samples.put(level, sample_at(train.duration_ns(), options.sample_rate) - at);
    samples.put(Level::silence, silence_frames(options));
    return samples.finish();
}

}  // namespace tape_signal
