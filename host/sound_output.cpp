#include "host/sound_output.h"

#include "sound/sound_stream.h"

namespace {

constexpr int QUEUED_AT_START = 2;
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
        synthesis.latest_block(next.data);
        for (int attempt = 0; attempt < QUEUE_ATTEMPTS; ++attempt) {
            if (queue_buffer(next)) break;
        }
    }
    platform::WaveBuffer& finished = buffers[static_cast<size_t>(d)];
    if (finished.flags & platform::WAVE_PREPARED) output.wave_unprepare(finished);
    finished.flags = 0;
}
