// A sound stream on a clock of the test's, a speaker line of our own, and helpers that place
// emulated time on exact ring samples.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "device/machine_clock.h"
#include "platform/headless_platform.h"
#include "sound/sound_stream.h"
#include "sound/speaker_line.h"

constexpr int32_t BLOCK = 4800;     // samples per output buffer: 0.1 s
constexpr int32_t RING = 6 * BLOCK;  // 0.6 s of emulated time

// The headless output with scripted busy answers and a count of queue attempts.
class ScriptedWavePlatform final : public platform::HeadlessPlatform {
public:
    static constexpr int ALWAYS = INT_MAX;

    platform::WaveResult wave_reset() override {
        return answer_busy(reset_busy_answers) ? platform::WaveResult::busy : HeadlessPlatform::wave_reset();
    }
    platform::WaveResult wave_close() override {
        return answer_busy(close_busy_answers) ? platform::WaveResult::busy : HeadlessPlatform::wave_close();
    }
    bool wave_write(platform::WaveBuffer& buffer) override {
        ++write_attempts;
        return HeadlessPlatform::wave_write(buffer);
    }
    bool wave_unprepare(platform::WaveBuffer& buffer) override {
        const bool done = HeadlessPlatform::wave_unprepare(buffer);
        if (done) ++buffers_unprepared;
        return done;
    }

    int reset_busy_answers = 0;
    int close_busy_answers = 0;
    int write_attempts = 0;
    int buffers_unprepared = 0;

private:
    static bool answer_busy(int& remaining) {
        if (remaining == 0) return false;
        if (remaining != ALWAYS) --remaining;
        return true;
    }
};

// A speaker line given as the drive levels it takes from given times on; 0 before the first.
class ScriptedLine final : public SpeakerLine {
public:
    // Changes must be added in time order.
    void set(double from_ns, double level) { changes.push_back({from_ns, level}); }

    double drive(double from_ns, double to_ns) const override {
        double sum = 0;
        for (size_t i = 0; i <= changes.size(); ++i) {
            const double begin = i == 0 ? -std::numeric_limits<double>::infinity() : changes[i - 1].at;
            const double end = i == changes.size() ? std::numeric_limits<double>::infinity() : changes[i].at;
            const double level = i == 0 ? 0.0 : changes[i - 1].level;
            const double overlap = std::min(end, to_ns) - std::max(begin, from_ns);
            if (overlap > 0) sum += level * overlap;
        }
        return sum;
    }
    Steady steady_from(double ns) const override {
        Steady steady{0.0, std::numeric_limits<double>::infinity()};
        for (const Change& change : changes) {
            if (change.at > ns) {
                steady.until_ns = change.at;
                break;
            }
            steady.level = change.level;
        }
        return steady;
    }

private:
    struct Change {
        double at;
        double level;
    };
    std::vector<Change> changes;
};

class SoundStreamTest : public ::testing::Test {
protected:
    void SetUp() override { stream = std::make_unique<SoundStream>(clock, 48000, BLOCK); }

    // The first microsecond whose ring position is `sample` (which may lie in a later 0.6 s turn).
    static int64_t time_of_sample(int64_t sample) { return sample * 125 / 6 + 1; }
    // Where sample `sample` (or a fraction of the way into it) begins, in nanoseconds.
    static double ns_of_sample(double sample) { return sample * 1e9 / 48000; }

    void generate_at(int64_t sample) {
        clock.emulated_time_us = time_of_sample(sample);
        stream->generate_to_now(line);
    }
    std::vector<int16_t> ring(int32_t from, int32_t to) const {
        return {stream->sample_ring.begin() + from, stream->sample_ring.begin() + to};
    }

    MachineClock clock;
    std::unique_ptr<SoundStream> stream;
    ScriptedLine line;
};
