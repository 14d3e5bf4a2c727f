#include "sound/sound_stream.h"

#include <algorithm>

#include "device/state_archive.h"

namespace {
constexpr double AMPLITUDE_PER_VOLUME_STEP = 3276.7;
}  // namespace

SoundStream::SoundStream(const MachineClock& machine_clock, int32_t rate, int32_t block_samples)
    : sample_rate(rate),
      buffer_samples(std::max(block_samples, 1)),
      sample_ring(static_cast<size_t>(ring_blocks) * static_cast<size_t>(buffer_samples), 0),
      clock(machine_clock) {
    tone_active = 1;
}

void SoundStream::synthesise(const SpeakerLine& line, int32_t from, int32_t to) {
    if (from >= to) return;
    int16_t* out = sample_ring.data() + from;
    const size_t count = static_cast<size_t>(to - from);
    // The line swings between -1 and +1; the speaker's swing is half the volume's amplitude.
    const double scale = tone_active == 1 ? 0.5 * volume * AMPLITUDE_PER_VOLUME_STEP : 0.0;
    sampler.write(line, out, count, scale);
    if (sample_tap) sample_tap(out, count);
}

void SoundStream::generate_to_now(const SpeakerLine& line) { generate_to_now(line, clock.now_ns()); }

void SoundStream::generate_to_now(const SpeakerLine& line, int64_t time_ns) {
    // The time between the processor's runs is kept in whole microseconds; it must not take
    // the sound back behind a call made while it ran.
    const int64_t now_ns = std::max(time_ns, latest_ns);
    latest_ns = now_ns;
    last_synthesis_time_us = now_ns / 1000;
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
    const int32_t first = std::min(count, ring - write_position);
    synthesise(line, write_position, write_position + first);
    synthesise(line, 0, count - first);
    sampler.take_up_to(line, now_ns);
    write_position += count;
    if (write_position >= ring) write_position -= ring;
    sampled_position = write_position;
    tone_active = muted == 1 ? 0 : 1;
}

void SoundStream::latest_block(int16_t* out) const {
    const size_t block = static_cast<size_t>(buffer_samples);
    if (muted == 1) {
        std::fill(out, out + block, int16_t{0});
        return;
    }
    const int32_t start = write_position - write_position % buffer_samples;
    const int32_t source = start == 0 ? (ring_blocks - 1) * buffer_samples : start - buffer_samples;
    const int16_t* from = sample_ring.data() + source;
    std::copy(from, from + block, out);
}

void SoundStream::clear_ring() {
    std::fill(sample_ring.begin(), sample_ring.end(), int16_t{0});
    write_position = 0;
}

void SoundStream::mute() { muted = 1; }

void SoundStream::unmute() {
    muted = 0;
    tone_active = 1;
}

template <class Archive>
void SoundStream::state(Archive& a, bool with_ring) {
    a.field(volume);
    a.field(tone_active);
    a.field(muted);
    a.field(write_position);
    a.field(last_synthesis_time_us);
    a.field(latest_ns);
    a.field(sampled_position);
    sampler.state(a);
    if (with_ring) {
        a.block(sample_ring.data(), sample_ring.size() * sizeof(int16_t));
    } else if constexpr (Archive::loading) {
        std::fill(sample_ring.begin(), sample_ring.end(), int16_t{0});
    }
    a.check(volume >= 0 && volume <= 9 && write_position >= 0 && write_position < ring_samples() &&
            sampled_position >= 0 && sampled_position < ring_samples());
}

template void SoundStream::state(StateSaver&, bool);
template void SoundStream::state(StateLoader&, bool);
