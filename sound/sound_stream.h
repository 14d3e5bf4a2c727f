// The machine's speaker, synthesised in emulated time into a ring of six blocks of samples.
// Whatever plays the sound (a wave output, a recording) takes the latest finished block from
// the ring; the synthesis knows nothing of it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "device/machine_clock.h"
#include "sound/line_sampler.h"
#include "sound/speaker_line.h"

class SoundStream {
public:
    static constexpr int32_t ring_blocks = 6;

    // block_samples: the samples of one output buffer; the ring holds six.
    SoundStream(const MachineClock& clock, int32_t sample_rate, int32_t block_samples);
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Writes the samples from write_position up to the ring position of the present emulated
    // time from `line`, which must be the speaker line as it has been since the last call.
    void generate_to_now(const SpeakerLine& line);
    // The same, for a caller that has just read the emulated time in nanoseconds.
    void generate_to_now(const SpeakerLine& line, int64_t now_ns);
    void mute();
    void unmute();
    // The ring silent and its write position at its start, as after a reset.
    void clear_ring();
    // The latest finished block of the ring (the one being written is incomplete): what an
    // output plays next. Silence while muted.
    void latest_block(int16_t* out) const;

    // Where the synthesis stands and, with `with_ring`, the samples of the ring (without them
    // the ring is silent after a load).
    template <class Archive>
    void state(Archive& archive, bool with_ring);

    // Sees every range of samples generate_to_now writes, in emulated-time order (the runner's
    // --audio recording).
    std::function<void(const int16_t* samples, size_t count)> sample_tap;

    const int32_t sample_rate;
    const int32_t buffer_samples;
    int32_t volume = 5;       // 0-9
    int32_t tone_active = 0;  // 1 = the line is heard, 0 = silence is written
    int32_t muted = 0;
    int32_t write_position = 0;
    int64_t last_synthesis_time_us = 0;
    std::vector<int16_t> sample_ring;

private:
    int32_t ring_samples() const { return ring_blocks * buffer_samples; }
    void synthesise(const SpeakerLine& line, int32_t from, int32_t to);  // ring samples [from, to)

    const MachineClock& clock;
    LineSampler sampler{sample_rate};
    int64_t latest_ns = 0;         // the emulated time of the last call
    int32_t sampled_position = 0;  // write_position as the last call left it
};
