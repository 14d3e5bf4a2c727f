#include "sound/sound_stream.h"

#include <algorithm>

#include "host/host_state.h"

namespace {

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
    muted = 0;
    write_position = 0;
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

void SoundStream::synthesise(const SpeakerLine& line, int32_t from, int32_t to) {
    if (from >= to) return;
    int16_t* out = host.sample_ring.data() + from;
    const size_t count = static_cast<size_t>(to - from);
    // The line swings between -1 and +1; the speaker's swing is half the volume's amplitude.
    const double scale = tone_active == 1 ? 0.5 * host.volume * AMPLITUDE_PER_VOLUME_STEP : 0.0;
    sampler.write(line, out, count, scale);
    if (sample_tap) sample_tap(out, count);
}

void SoundStream::generate_to_now(const SpeakerLine& line) { generate_to_now(line, current_emulated_time_ns()); }

void SoundStream::generate_to_now(const SpeakerLine& line, int64_t time_ns) {
    // The time between the processor's runs is kept in whole microseconds; it must not take
    // the sound back behind a call made while it ran.
    const int64_t now_ns = std::max(time_ns, latest_ns);
    latest_ns = now_ns;
    host.last_synthesis_time_us = now_ns / 1000;
    // Still inside the sample begun: only the line's share of it is taken (the common case
    // for a program that drives the speaker at a high rate).
    if (write_position == sampled_position && static_cast<double>(now_ns) < sampler.next_sample_end_ns()) {
        sampler.take_up_to(line, now_ns);
        tone_active = muted == 1 ? 0 : 1;
        return;
    }
    const int32_t ring = ring_samples();
    const int64_t now_sample = sampler.sample_at(now_ns);
    int64_t due = now_sample - sampler.next_sample();
    if (write_position != sampled_position || due >= ring) {
        // The position was moved, or more than the ring's length has passed: only the stretch
        // from write_position forward to the ring position of now is written (wrapping at most
        // once), and it holds the samples just before now.
        if (write_position < 0 || write_position >= ring) write_position = 0;  // never outside the ring
        const int32_t p = static_cast<int32_t>(now_sample % ring);
        due = (p - write_position + ring) % ring;
        sampler.restart_at(now_sample - due);
    }
    const int32_t count = static_cast<int32_t>(due);
    if (ring_allocated()) {
        const int32_t first = std::min(count, ring - write_position);
        synthesise(line, write_position, write_position + first);
        synthesise(line, 0, count - first);
    } else {
        sampler.restart_at(now_sample);
    }
    sampler.take_up_to(line, now_ns);
    write_position += count;
    if (write_position >= ring) write_position -= ring;
    sampled_position = write_position;
    tone_active = muted == 1 ? 0 : 1;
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
    tone_active = 1;
}
