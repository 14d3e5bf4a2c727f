#include "tape/signal/tape_signal_encoder.h"

#include "tape/signal/pulse_train.h"

namespace tape_signal {

namespace {

uint64_t silence_frames(const EncoderOptions& options) {
    return uint64_t{options.sample_rate} * options.silence_ms / 1000;
}

}  // namespace

uint64_t encoded_data_bytes(int64_t signal_ns, const EncoderOptions& options) {
    return (2 * silence_frames(options) + sample_at(signal_ns, options.sample_rate)) * (options.bits / 8u);
}

bool write_tape_wav(std::FILE* out, const std::vector<TapeRecord>& records, const EncoderOptions& options) {
    PulseTrain train(records);
    const uint64_t data_bytes = encoded_data_bytes(train.duration_ns(), options);
    if (data_bytes > LARGEST_WAV_DATA_BYTES) return false;
    const auto header = wav_header(options.format(), static_cast<uint32_t>(data_bytes));
    if (std::fwrite(header.data(), 1, header.size(), out) != header.size()) return false;

    SampleWriter samples(out, options.format());
    samples.put(Level::silence, silence_frames(options));
    samples.put_signal(train, train.duration_ns());
    samples.put(Level::silence, silence_frames(options));
    return samples.finish();
}

}  // namespace tape_signal
