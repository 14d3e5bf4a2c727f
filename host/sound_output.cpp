#include "host/sound_output.h"

#include <algorithm>

#include "sound/sound_stream.h"

namespace {

constexpr int QUEUED_AT_START = 2;
// The fade back in after silence: 10 ms.
constexpr int32_t FADE_IN_SAMPLES = 480;
constexpr int QUEUE_ATTEMPTS = 2;
// A device that stays busy for this long is given up on, so that shutdown still finishes.
constexpr int BUSY_RETRIES = 200;
constexpr uint32_t BUSY_RETRY_MS = 10;

void clear_header(platform::WaveBuffer& buffer) {
    buffer.user = 0;
    buffer.flags = 0;
    buffer.loops = 0;
    buffer.link = nullptr;
}

template <typename Operation>
void retry_while_busy(platform::Platform& output, Operation operation) {
    for (int attempt = 0; attempt < BUSY_RETRIES; ++attempt) {
        if (operation() != platform::WaveResult::busy) return;
        output.sleep_ms(BUSY_RETRY_MS);
    }
}

}  // namespace

SoundOutput::SoundOutput(platform::Platform& wave_output, const SoundStream& sound)
    : output(wave_output), synthesis(sound) {
    for (size_t i = 0; i < buffers.size(); ++i) {
        buffer_data[i].assign(static_cast<size_t>(synthesis.buffer_samples), 0);
        buffers[i] = platform::WaveBuffer{};
        buffers[i].data = buffer_data[i].data();
        buffers[i].length_bytes = static_cast<uint32_t>(synthesis.buffer_samples) * 2;
    }
    if (output.wave_open({1, synthesis.sample_rate, 16})) {
        for (int i = 0; i < QUEUED_AT_START; ++i) queue_buffer(buffers[static_cast<size_t>(i)]);
        completed_index = 0;
        opened = 1;
    }
}

SoundOutput::~SoundOutput() {
    if (!opened) return;
    retry_while_busy(output, [&] { return output.wave_reset(); });
    for (platform::WaveBuffer& buffer : buffers) {
        if (buffer.flags & platform::WAVE_PREPARED) output.wave_unprepare(buffer);
    }
    retry_while_busy(output, [&] { return output.wave_close(); });
    opened = 0;
}

bool SoundOutput::queue_buffer(platform::WaveBuffer& buffer) {
    clear_header(buffer);
    if (output.wave_prepare(buffer)) {
        if (output.wave_write(buffer)) return true;
        output.wave_unprepare(buffer);
    }
    buffer.flags = 0;
    return false;
}

void SoundOutput::refill() {
    if (!opened) return;
    const int32_t d = completed_index;
    completed_index = (d + 1) & 3;
    platform::WaveBuffer& next = buffers[static_cast<size_t>((d - 2) & 3)];
    if (next.data) {
        fill(next.data);
        for (int attempt = 0; attempt < QUEUE_ATTEMPTS; ++attempt) {
            if (queue_buffer(next)) break;
        }
    }
    platform::WaveBuffer& finished = buffers[static_cast<size_t>(d)];
    if (finished.flags & platform::WAVE_PREPARED) output.wave_unprepare(finished);
    finished.flags = 0;
}

void SoundOutput::set_silent(bool on) {
    if (on == silent) return;
    silent = on;
    fade = on ? Fade::out : Fade::in;
}

void SoundOutput::fill(int16_t* out) {
    const auto samples = static_cast<size_t>(synthesis.buffer_samples);
    if (silent && fade != Fade::out) {
        std::fill(out, out + samples, int16_t{0});
        return;
    }
    synthesis.latest_block(out);
    if (fade == Fade::out) {
        for (size_t i = 0; i < samples; ++i) {
            out[i] = static_cast<int16_t>(out[i] * static_cast<double>(samples - i) / static_cast<double>(samples));
        }
    } else if (fade == Fade::in) {
        const size_t ramp = std::min(samples, static_cast<size_t>(FADE_IN_SAMPLES));
        for (size_t i = 0; i < ramp; ++i) {
            out[i] = static_cast<int16_t>(out[i] * static_cast<double>(i) / static_cast<double>(ramp));
        }
    }
    fade = Fade::none;
}
