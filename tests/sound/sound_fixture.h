// A sound stream on the headless wave output with an allocated sample ring, and helpers that
// place emulated time on exact ring samples.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/host_state.h"
#include "platform/headless_platform.h"
#include "sound/sound_stream.h"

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

class SoundStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = HostState{};
        platform::install(&output);
        host.sample_ring.assign(RING, 0);
        reopen();
    }
    void TearDown() override {
        host.sound = nullptr;
        stream.reset();
        platform::install(nullptr);
        host = HostState{};
    }

    void reopen() {
        stream.reset();
        stream = std::make_unique<SoundStream>();
    }

    // The first microsecond whose ring position is `sample` (which may lie in a later 0.6 s turn).
    static int64_t time_of_sample(int64_t sample) { return sample * 125 / 6 + 1; }

    void generate_at(int64_t sample, int32_t count, int32_t restart = 0) {
        host.emulated_time_us = time_of_sample(sample);
        stream->generate_to_now(count, restart);
    }
    void start_tone_at(int64_t sample, int32_t count) {
        stream->gate = 1;
        generate_at(sample, count, 1);
    }
    std::vector<int16_t> ring(int32_t from, int32_t to) const {
        return {host.sample_ring.begin() + from, host.sample_ring.begin() + to};
    }

    ScriptedWavePlatform output;
    std::unique_ptr<SoundStream> stream;
};
