// The machine's speaker, synthesised in emulated time into the sample ring and played through
// four rotating 0.1 s wave buffers of the platform's audio output.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/platform.h"
#include "sound/line_sampler.h"
#include "sound/speaker_line.h"

class SoundStream {
public:
    // Opens the default wave output (sample rate and block size from the host state).
    SoundStream();
    // Stops the output and returns its buffers.
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    // Writes the samples from write_position up to the ring position of the present emulated
    // time from `line`, which must be the speaker line as it has been since the last call.
    void generate_to_now(const SpeakerLine& line);
    // The same, for a caller that has just read the emulated time in nanoseconds.
    void generate_to_now(const SpeakerLine& line, int64_t now_ns);
    // Queues the last completed block of the ring into the buffer two places after the one
    // whose completion notice arrived.
    void refill();
    void mute();
    void unmute();

    // Sees every range of samples generate_to_now writes, in emulated-time order (the runner's
    // --audio recording).
    std::function<void(const int16_t* samples, size_t count)> sample_tap;

    int32_t sample_rate = 48000;
    int32_t buffer_samples = 4800;
    uint8_t opened = 0;
    int32_t tone_active = 0;  // 1 = the line is heard, 0 = silence is written
    std::array<platform::WaveBuffer, 4> buffers{};
    int32_t completed_index = 0;
    int32_t muted = 0;
    int32_t write_position = 0;

private:
    std::array<std::vector<int16_t>, 4> buffer_data;

    bool queue_buffer(platform::WaveBuffer& buffer);  // one attempt to prepare and write
    int32_t ring_samples() const;
    bool ring_allocated() const;  // the application's ring is big enough to write into
    void synthesise(const SpeakerLine& line, int32_t from, int32_t to);  // ring samples [from, to)
    void fill_output(int16_t* out) const;  // the next output buffer's samples

    LineSampler sampler{sample_rate};
    int64_t latest_ns = 0;              // the emulated time of the last call
    int32_t sampled_position = 0;       // write_position as the last call left it
};
