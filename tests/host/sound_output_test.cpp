// The four-buffer rotation through the wave output: opening, refilling and closing.
#include "host/sound_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

#include "tests/sound/sound_fixture.h"

namespace {

class WaveOutputTest : public SoundStreamTest {
protected:
    void SetUp() override {
        SoundStreamTest::SetUp();
        reopen();
    }
    void reopen() {
        player.reset();
        player = std::make_unique<SoundOutput>(output, *stream);
    }

    std::deque<platform::WaveBuffer*> queued(std::initializer_list<int> indices) {
        std::deque<platform::WaveBuffer*> result;
        for (int i : indices) result.push_back(&player->buffers[static_cast<size_t>(i)]);
        return result;
    }
    // Sample k of the ring holds its block number plus one.
    void number_the_blocks() {
        for (int32_t k = 0; k < RING; ++k) stream->sample_ring[static_cast<size_t>(k)] = int16_t(k / BLOCK + 1);
    }
    void finish_next_buffer() {
        ASSERT_TRUE(output.play_next_buffer());
        player->refill();
    }
    static bool all_equal(const platform::WaveBuffer& buffer, int16_t value) {
        return std::all_of(buffer.data, buffer.data + buffer.length_bytes / 2, [&](int16_t s) { return s == value; });
    }

    ScriptedWavePlatform output;
    std::unique_ptr<SoundOutput> player;
};

TEST_F(WaveOutputTest, OpenQueuesTwoSilentBuffersOf100Milliseconds) {
    EXPECT_EQ(player->opened, 1);
    EXPECT_EQ(output.wave_format.channels, 1);
    EXPECT_EQ(output.wave_format.sample_rate, 48000);
    EXPECT_EQ(output.wave_format.bits_per_sample, 16);
    EXPECT_EQ(output.wave_queue, queued({0, 1}));
    EXPECT_EQ(player->completed_index, 0);
    for (const platform::WaveBuffer& buffer : player->buffers) {
        ASSERT_NE(buffer.data, nullptr);
        EXPECT_EQ(buffer.length_bytes, 9600u);
        EXPECT_TRUE(all_equal(buffer, 0));
    }
    EXPECT_EQ(stream->tone_active, 1);
    EXPECT_EQ(stream->muted, 0);
}

struct RefillSourceCase {
    int32_t write_position;
    int16_t block_copied;  // as numbered by number_the_blocks
};

class RefillSource : public WaveOutputTest, public ::testing::WithParamInterface<RefillSourceCase> {};

TEST_P(RefillSource, CopiesTheLastCompletedBlock) {
    number_the_blocks();
    stream->write_position = GetParam().write_position;
    finish_next_buffer();
    ASSERT_EQ(output.wave_queue.back(), &player->buffers[2]);
    EXPECT_TRUE(all_equal(player->buffers[2], GetParam().block_copied));
}

INSTANTIATE_TEST_SUITE_P(Positions, RefillSource,
                         ::testing::Values(RefillSourceCase{0, 6}, RefillSourceCase{4799, 6},
                                           RefillSourceCase{4800, 1}, RefillSourceCase{12000, 2},
                                           RefillSourceCase{28799, 5}),
                         [](const auto& info) { return "WritePosition" + std::to_string(info.param.write_position); });

TEST_F(WaveOutputTest, EachNoticeQueuesTheBufferTwoPlacesAhead) {
    for (int notice = 0; notice < 8; ++notice) {
        const int finished = notice % 4;
        ASSERT_EQ(output.wave_queue.front(), &player->buffers[static_cast<size_t>(finished)]);
        finish_next_buffer();
        EXPECT_EQ(output.wave_queue, queued({(finished + 1) % 4, (finished + 2) % 4})) << "notice " << notice;
        EXPECT_EQ(player->buffers[static_cast<size_t>(finished)].flags, 0u) << "returned buffer unprepared";
    }
    EXPECT_EQ(output.wave_played.size(), 8u * BLOCK);
}

TEST_F(WaveOutputTest, MutedStreamQueuesSilence) {
    number_the_blocks();
    stream->write_position = BLOCK;
    stream->mute();
    finish_next_buffer();
    EXPECT_TRUE(all_equal(player->buffers[2], 0));
    stream->unmute();
    finish_next_buffer();
    EXPECT_TRUE(all_equal(player->buffers[3], 1));
}

TEST_F(WaveOutputTest, UnmuteLetsTheLineBeHeardAgainAtOnce) {
    stream->mute();
    generate_at(100);
    EXPECT_EQ(stream->tone_active, 0);
    stream->unmute();
    EXPECT_EQ(stream->muted, 0);
    EXPECT_EQ(stream->tone_active, 1);
}

TEST_F(WaveOutputTest, BufferThatCannotBeQueuedLeavesTheRotation) {
    output.wave_write_fails = true;
    output.write_attempts = 0;
    finish_next_buffer();
    EXPECT_EQ(output.write_attempts, 2);
    EXPECT_EQ(player->buffers[2].flags, 0u);
    EXPECT_EQ(output.wave_queue, queued({1}));

    output.wave_write_fails = false;
    finish_next_buffer();
    EXPECT_EQ(output.wave_queue, queued({3}));
    finish_next_buffer();
    EXPECT_EQ(output.wave_queue, queued({0})) << "the rotation goes on with one buffer fewer";
}

TEST_F(WaveOutputTest, DeviceThatCannotOpenLeavesSynthesisWorking) {
    output.wave_open_fails = true;
    reopen();
    const int resets_before = output.wave_resets;
    EXPECT_EQ(player->opened, 0);
    EXPECT_TRUE(output.wave_queue.empty());

    player->refill();
    EXPECT_EQ(player->completed_index, 0);
    EXPECT_TRUE(output.wave_queue.empty());

    line.set(0, 1.0);
    generate_at(100);
    EXPECT_EQ(stream->sample_ring[0], 8191);

    player.reset();
    EXPECT_EQ(output.wave_resets, resets_before) << "closing an output that never opened touches no device";
}

TEST_F(WaveOutputTest, OpenWhoseBuffersCannotBeWrittenStillOpens) {
    output.wave_write_fails = true;
    reopen();
    EXPECT_EQ(player->opened, 1);
    EXPECT_TRUE(output.wave_queue.empty());
    EXPECT_EQ(player->buffers[0].flags, 0u);
    EXPECT_EQ(player->buffers[1].flags, 0u);
}

struct CloseCase {
    const char* name;
    int reset_busy_answers;
    int close_busy_answers;
    uint64_t milliseconds_waited;
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

class Close : public WaveOutputTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Close, ResetsUnpreparesAndClosesRetryingWhileBusy) {
    const CloseCase& c = GetParam();
    output.reset_busy_answers = c.reset_busy_answers;
    output.close_busy_answers = c.close_busy_answers;
    player.reset();
    EXPECT_EQ(output.ticks, c.milliseconds_waited);
    if (c.reset_busy_answers != ScriptedWavePlatform::ALWAYS) {
        EXPECT_EQ(output.buffers_unprepared, 2) << "both queued buffers came back and were unprepared";
        EXPECT_FALSE(output.wave_is_open);
    }
}

INSTANTIATE_TEST_SUITE_P(Busy, Close,
                         ::testing::Values(CloseCase{"NeverBusy", 0, 0, 0},
                                           CloseCase{"ResetBusyThreeTimes", 3, 0, 30},
                                           CloseCase{"CloseBusyTwice", 0, 2, 20},
                                           // Gives up after 2 s for each operation so shutdown ends.
                                           CloseCase{"BusyForever", ScriptedWavePlatform::ALWAYS, 0, 4000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Silent (paused, warping, rewinding): the next buffer fades the sound out, the ones after it
// are silence, and the first after the silence fades back in over 10 ms.
TEST_F(WaveOutputTest, SilenceFadesOutAndBackInWithoutAStep) {
    std::fill(stream->sample_ring.begin(), stream->sample_ring.end(), int16_t{8000});
    stream->write_position = BLOCK;
    player->set_silent(true);
    finish_next_buffer();
    const platform::WaveBuffer& fading_out = player->buffers[2];
    EXPECT_EQ(fading_out.data[0], 8000);
    EXPECT_EQ(fading_out.data[BLOCK / 2], 4000);
    EXPECT_LT(std::abs(fading_out.data[BLOCK - 1]), 2);
    finish_next_buffer();
    EXPECT_TRUE(all_equal(player->buffers[3], 0));

    player->set_silent(false);
    finish_next_buffer();
    const platform::WaveBuffer& fading_in = player->buffers[0];
    EXPECT_EQ(fading_in.data[0], 0);
    EXPECT_EQ(fading_in.data[240], 4000);
    EXPECT_EQ(fading_in.data[480], 8000);
    EXPECT_EQ(fading_in.data[BLOCK - 1], 8000);
}

}  // namespace
