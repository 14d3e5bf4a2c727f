#include "tape/save_tape_signal.h"

#include <functional>

#include "tape/signal/pulse_train.h"
#include "tape/signal/tape_signal_encoder.h"
#include "tape/signal/wav_append.h"

namespace save_tape_signal {

namespace {

using tape_signal::Level;
using tape_signal::PulseTrain;
using tape_signal::SampleWriter;
using tape_signal::TapeRecord;

const tape_signal::EncoderOptions RECORDING;  // the format of a recording begun here, and its silences

uint64_t silence_frames(uint32_t rate) { return uint64_t{rate} * RECORDING.silence_ms / 1000; }

// frames(rate): how many frames fill(samples, rate) puts, checked against `largest` first.
std::optional<uint64_t> append(const std::string& path, bool anew, uint64_t largest,
                               const std::function<uint64_t(uint32_t)>& frames,
                               const std::function<void(SampleWriter&, uint32_t)>& fill) {
    tape_signal::WavAppender appender(path, anew, RECORDING.format());
    if (!appender.error().empty()) return std::nullopt;
    const uint32_t rate = appender.format().sample_rate;
    if (appender.start_bytes() + frames(rate) * appender.format().frame_bytes() > largest) {
        appender.abandon();
        return std::nullopt;
    }
    fill(appender.samples(), rate);
    if (!appender.finish()) return std::nullopt;
    return appender.start_bytes();
}

}  // namespace

std::optional<uint64_t> append_header_block(const std::string& path, bool anew, const tape_signal::RecordHeader& header,
                                            uint64_t largest) {
    const std::vector<TapeRecord> record{TapeRecord{header, {}}};
    const int64_t length = PulseTrain::header_block_duration(record[0]);
    return append(
        path, anew, largest, [&](uint32_t rate) { return silence_frames(rate) + tape_signal::sample_at(length, rate); },
        [&](SampleWriter& samples, uint32_t rate) {
            samples.put(Level::silence, silence_frames(rate));
            PulseTrain train(record);
            samples.put_signal(train, length);
        });
}

std::optional<uint64_t> append_data_block(const std::string& path, const uint8_t* data, size_t size, bool after_header,
                                          uint64_t largest) {
    const std::vector<TapeRecord> record{TapeRecord{std::nullopt, std::vector<uint8_t>(data, data + size)}};
    const int64_t length = PulseTrain::duration_of(record[0]);
    const auto lead = [&](uint32_t rate) { return after_header ? 0 : silence_frames(rate); };
    return append(
        path, false, largest,
        [&](uint32_t rate) { return lead(rate) + tape_signal::sample_at(length, rate) + silence_frames(rate); },
        [&](SampleWriter& samples, uint32_t rate) {
            samples.put(Level::silence, lead(rate));
            PulseTrain train(record);
            samples.put_signal(train, length);
            samples.put(Level::silence, silence_frames(rate));
        });
}

std::optional<uint64_t> append_levels(const std::string& path, bool anew, const std::vector<LevelRun>& runs,
                                      int64_t from_ns, uint64_t largest) {
    int64_t to_ns = from_ns;
    for (const LevelRun& run : runs) to_ns += run.ns;
    return append(
        path, anew, largest,
        [&](uint32_t rate) { return tape_signal::sample_at(to_ns, rate) - tape_signal::sample_at(from_ns, rate); },
        [&](SampleWriter& samples, uint32_t rate) {
            int64_t at = from_ns;
            for (const LevelRun& run : runs) {
                const uint64_t frames = tape_signal::sample_at(at + run.ns, rate) - tape_signal::sample_at(at, rate);
                samples.put(run.high ? Level::high : Level::low, frames);
                at += run.ns;
            }
        });
}

}  // namespace save_tape_signal
