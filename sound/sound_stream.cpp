#include "sound/sound_stream.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/host_state.h"

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;
// Counter 0 is clocked at a quarter of 3,579,545 Hz whatever the processor's clock setting.
constexpr double TONE_CLOCK_HZ = 894886.25;
constexpr double AMPLITUDE_PER_VOLUME_STEP = 3276.7;
constexpr int RING_BLOCKS = 6;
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
void retry_while_busy(Operation operation) {
    for (int attempt = 0; attempt < BUSY_RETRIES; ++attempt) {
        if (operation() != platform::WaveResult::busy) return;
        platform::current().sleep_ms(BUSY_RETRY_MS);
    }
}

}  // namespace

SoundStream::SoundStream() : sample_rate(host.sample_rate), buffer_samples(std::max(host.buffer_samples, 1)) {
    tone_active = 1;
    for (size_t i = 0; i < buffers.size(); ++i) {
        buffer_data[i].assign(static_cast<size_t>(buffer_samples), 0);
        buffers[i] = platform::WaveBuffer{};
        buffers[i].data = buffer_data[i].data();
        buffers[i].length_bytes = static_cast<uint32_t>(buffer_samples) * 2;
    }
    platform::Platform& output = platform::current();
    if (output.wave_open({1, sample_rate, 16})) {
        for (int i = 0; i < QUEUED_AT_START; ++i) queue_buffer(buffers[static_cast<size_t>(i)]);
        completed_index = 0;
        opened = 1;
    }
    gate = 0;
    muted = 0;
    write_position = 0;
    phase = 0.0;
    tone_count = 0;
}

SoundStream::~SoundStream() {
    if (!opened) return;
    platform::Platform& output = platform::current();
    retry_while_busy([&] { return output.wave_reset(); });
    for (platform::WaveBuffer& buffer : buffers) {
        if (buffer.flags & platform::WAVE_PREPARED) output.wave_unprepare(buffer);
    }
    retry_while_busy([&] { return output.wave_close(); });
    opened = 0;
}

bool SoundStream::queue_buffer(platform::WaveBuffer& buffer) {
    platform::Platform& output = platform::current();
    clear_header(buffer);
    if (output.wave_prepare(buffer)) {
        if (output.wave_write(buffer)) return true;
        output.wave_unprepare(buffer);
    }
    buffer.flags = 0;
    return false;
}

int32_t SoundStream::ring_samples() const { return RING_BLOCKS * buffer_samples; }

bool SoundStream::ring_allocated() const {
    return host.sample_ring.size() >= static_cast<size_t>(ring_samples());
}

void SoundStream::synthesise(int32_t from, int32_t to) {
    if (from < 0 || from >= to) return;
    int16_t* out = host.sample_ring.data() + from;
    const size_t count = static_cast<size_t>(to - from);
    if (tone_active == 1 && tone_count > 0) {
        const double step = TONE_CLOCK_HZ / tone_count * TWO_PI / sample_rate;
        const double half = std::clamp(0.5 * host.volume * AMPLITUDE_PER_VOLUME_STEP, -32767.0, 32767.0);
        const int16_t high = static_cast<int16_t>(half);
        const int16_t low = static_cast<int16_t>(-half);
        for (size_t i = 0; i < count; ++i) {
            const double x = phase / TWO_PI;
            const double g = x - std::trunc(x);
            out[i] = TWO_PI * g < std::numbers::pi ? high : low;
            phase += step;
        }
    } else {
        std::fill(out, out + count, int16_t{0});
    }
    if (sample_tap) sample_tap(out, count);
}

void SoundStream::generate_to_now(int32_t count, int32_t restart) {
    const int64_t now_us = current_emulated_time_us();
    const int32_t ring = ring_samples();
    const double t = static_cast<double>(now_us) * 10.0 / 6.0 / 1000000.0;
    const double f = t - std::trunc(t);
    // Clamped so that rounding at the top or a negative time can never index outside the ring.
    // The product is taken block size first: f x (6 x block size) rounds differently and now and
    // then puts "now" one sample early.
    const int32_t p = std::clamp(static_cast<int32_t>(f * buffer_samples * RING_BLOCKS), 0, ring - 1);
    if (ring_allocated()) {
        if (write_position > p) {
            synthesise(write_position, ring);
            synthesise(0, p);
        } else {
            synthesise(write_position, p);
        }
    }
    if (count != tone_count) {
        phase = 0;
        tone_count = count;
    }
    host.last_synthesis_time_us = now_us;
    write_position = p;
    if (phase > TWO_PI) {
        const double turns = phase / TWO_PI;
        phase = (turns - std::trunc(turns)) * TWO_PI;
    }
    if (count > 0 && muted == 0 && (gate & 1)) {
        tone_active = 1;
        if (restart == 1) phase = 0;
    } else {
        tone_active = 0;
        phase = 0;
    }
}

void SoundStream::refill() {
    if (!opened) return;
    const int32_t d = completed_index;
    completed_index = (d + 1) & 3;
    platform::WaveBuffer& next = buffers[static_cast<size_t>((d - 2) & 3)];
    if (next.data) {
        fill_output(next.data);
        for (int attempt = 0; attempt < QUEUE_ATTEMPTS; ++attempt) {
            if (queue_buffer(next)) break;
        }
    }
    platform::WaveBuffer& finished = buffers[static_cast<size_t>(d)];
    if (finished.flags & platform::WAVE_PREPARED) platform::current().wave_unprepare(finished);
    finished.flags = 0;
}

void SoundStream::fill_output(int16_t* out) const {
    const size_t block = static_cast<size_t>(buffer_samples);
    if (muted == 1 || !ring_allocated()) {
        std::fill(out, out + block, int16_t{0});
        return;
    }
    // The block being written now is incomplete; the one before it is the latest finished one.
    const int32_t start = write_position - write_position % buffer_samples;
    const int32_t source = start == 0 ? (RING_BLOCKS - 1) * buffer_samples : start - buffer_samples;
    const int16_t* from = host.sample_ring.data() + source;
    std::copy(from, from + block, out);
}

void SoundStream::mute() { muted = 1; }

void SoundStream::unmute() {
    muted = 0;
    if (tone_count > 0 && (gate & 1)) {
        tone_active = 1;
    } else {
        tone_active = 0;
        phase = 0;
    }
}
