// The square wave written into the sample ring in emulated time.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "tests/sound/sound_fixture.h"

namespace {

using Range = std::pair<int32_t, size_t>;  // first ring index, sample count

class SynthesisTest : public SoundStreamTest {
protected:
    void record_ranges() {
        stream->sample_tap = [this](const int16_t* samples, size_t count) {
            ranges.emplace_back(static_cast<int32_t>(samples - host.sample_ring.data()), count);
        };
    }
    std::vector<Range> ranges;
};

struct VolumeCase {
    int32_t volume;
    int16_t level;
};

class SquareWaveLevel : public SynthesisTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(SquareWaveLevel, Count0x200GivesTheToneAtTheVolumesLevel) {
    const VolumeCase& c = GetParam();
    host.volume = c.volume;
    start_tone_at(0, 0x200);
    generate_at(BLOCK, 0x200);
    const std::vector<int16_t> samples = ring(0, BLOCK);

    if (c.level == 0) {
        EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; }));
        return;
    }
    ASSERT_TRUE(std::all_of(samples.begin(), samples.end(),
                            [&](int16_t s) { return s == c.level || s == -c.level; }));
    EXPECT_EQ(samples[0], c.level) << "a restarted tone begins on its high half";
    EXPECT_EQ(samples[13], c.level);
    EXPECT_EQ(samples[14], -c.level);

    std::vector<size_t> rising_edges;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] > 0) rising_edges.push_back(i);
    }
    ASSERT_GT(rising_edges.size(), 100u);
    const double period = double(rising_edges.back() - rising_edges.front()) / double(rising_edges.size() - 1);
    EXPECT_NEAR(period, 48000.0 / (894886.25 / 512), 0.01);  // 1,747.8 Hz
}

INSTANTIATE_TEST_SUITE_P(Volumes, SquareWaveLevel,
                         ::testing::Values(VolumeCase{0, 0}, VolumeCase{1, 1638}, VolumeCase{2, 3276},
                                           VolumeCase{3, 4915}, VolumeCase{4, 6553}, VolumeCase{5, 8191},
                                           VolumeCase{6, 9830}, VolumeCase{7, 11468}, VolumeCase{8, 13106},
                                           VolumeCase{9, 14745}),
                         [](const auto& info) { return "Volume" + std::to_string(info.param.volume); });

TEST_F(SynthesisTest, OutOfRangeVolumeIsClippedInsteadOfWrapping) {
    host.volume = 40;
    start_tone_at(0, 0x200);
    generate_at(20, 0x200);
    EXPECT_EQ(host.sample_ring[0], 32767);
    EXPECT_EQ(host.sample_ring[19], -32767);
}

struct SilenceCase {
    const char* name;
    int32_t count;
    uint8_t gate;
    int32_t muted;
    int32_t volume;
    friend void PrintTo(const SilenceCase& c, std::ostream* os) { *os << c.name; }
};

class Silence : public SynthesisTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(Silence, WritesZeros) {
    const SilenceCase& c = GetParam();
    std::fill(host.sample_ring.begin(), host.sample_ring.end(), int16_t{0x7777});
    host.volume = c.volume;
    stream->gate = c.gate;
    stream->muted = c.muted;
    generate_at(0, c.count, 1);
    generate_at(BLOCK, c.count);
    const std::vector<int16_t> samples = ring(0, BLOCK);
    EXPECT_TRUE(std::all_of(samples.begin(), samples.end(), [](int16_t s) { return s == 0; }));
    EXPECT_EQ(host.sample_ring[BLOCK], 0x7777) << "nothing beyond the present is written";
}

INSTANTIATE_TEST_SUITE_P(Rules, Silence,
                         ::testing::Values(SilenceCase{"CountZero", 0, 1, 0, 5},
                                           SilenceCase{"GateClear", 0x200, 0, 0, 5},
                                           SilenceCase{"OnlyGateBit0Counts", 0x200, 2, 0, 5},
                                           SilenceCase{"Muted", 0x200, 1, 1, 5},
                                           SilenceCase{"VolumeZero", 0x200, 1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SynthesisTest, ToneChangesTakeEffectAtTheEmulatedInstantOfTheCall) {
    generate_at(1000, 0x200, 1);  // gate still clear: silence so far
    stream->gate = 1;
    generate_at(1000, 0x200);  // the gate write at sample 1000
    generate_at(2000, 0);      // the tone stops at sample 2000
    generate_at(3000, 0);

    EXPECT_EQ(ring(0, 1000), std::vector<int16_t>(1000, 0));
    EXPECT_EQ(host.sample_ring[1000], 8191);
    EXPECT_EQ(host.sample_ring[1014], -8191);
    EXPECT_NE(host.sample_ring[1999], 0);
    EXPECT_EQ(ring(2000, 3000), std::vector<int16_t>(1000, 0));
}

TEST_F(SynthesisTest, MuteSilencesFromTheNextCallOn) {
    start_tone_at(0, 0x200);
    stream->mute();
    generate_at(1000, 0x200);
    generate_at(2000, 0x200);
    EXPECT_EQ(host.sample_ring[0], 8191) << "a tone being synthesised runs to the next call";
    EXPECT_EQ(ring(1000, 2000), std::vector<int16_t>(1000, 0));
}

class PhaseOnRestart : public SynthesisTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(PhaseOnRestart, SameCountContinuesOrRestartsTheWave) {
    start_tone_at(0, 0x200);
    generate_at(200, 0x200);
    const std::vector<int16_t> uninterrupted = ring(0, 200);

    stream->write_position = 0;
    start_tone_at(0, 0x200);
    generate_at(100, 0x200, GetParam());
    generate_at(200, 0x200);
    if (GetParam() == 1) {
        EXPECT_EQ(ring(100, 200), std::vector<int16_t>(uninterrupted.begin(), uninterrupted.begin() + 100));
    } else {
        EXPECT_EQ(ring(0, 200), uninterrupted) << "no click where the call fell";
    }
}

INSTANTIATE_TEST_SUITE_P(Restart, PhaseOnRestart, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "Restart" : "Continue"; });

TEST_F(SynthesisTest, ANewCountStartsAtPhaseZeroEvenWithoutRestart) {
    start_tone_at(0, 0x200);
    generate_at(100, 0x100);
    generate_at(200, 0x100);
    EXPECT_EQ(host.sample_ring[100], 8191);
    EXPECT_EQ(host.sample_ring[106], 8191);
    EXPECT_EQ(host.sample_ring[107], -8191);  // 0x100 has half the period of 0x200
}

TEST_F(SynthesisTest, RangeWrapsAtTheEndOfTheRing) {
    std::fill(host.sample_ring.begin(), host.sample_ring.end(), int16_t{0x1111});
    stream->write_position = 28000;
    start_tone_at(28000, 0x200);
    record_ranges();
    generate_at(RING + 500, 0x200);

    EXPECT_EQ(ranges, (std::vector<Range>{{28000, 800}, {0, 500}}));
    EXPECT_EQ(stream->write_position, 500);
    EXPECT_EQ(host.sample_ring[28000], 8191);
    EXPECT_EQ(host.sample_ring[500], 0x1111);
    EXPECT_EQ(host.sample_ring[27999], 0x1111);
}

struct GapCase {
    const char* name;
    int64_t elapsed_samples;
    std::vector<Range> written;
    friend void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }
};

class LongGap : public SynthesisTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(LongGap, WritesOnlyForwardToNowWrappingAtMostOnce) {
    generate_at(1000, 0);
    record_ranges();
    generate_at(1000 + GetParam().elapsed_samples, 0);
    EXPECT_EQ(ranges, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Gaps, LongGap,
                         ::testing::Values(GapCase{"OneAndAHalfRingsLater", 2 * RING + RING / 2, {{1000, 14400}}},
                                           GapCase{"ExactlyOneRingLater", RING, {}},
                                           GapCase{"AlmostTwoRingsLater", RING + 28000, {{1000, 27800}, {0, 200}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SynthesisTest, UsesTheLiveClockAndRecordsTheTimeItSaw) {
    struct FixedClock final : EmulatedClock {
        int64_t value = 0;
        int64_t now_us() const override { return value; }
    } clock;
    clock.value = time_of_sample(300);
    host.emulated_time_us = 0;
    host.live_clock = &clock;
    stream->generate_to_now(0, 0);
    host.live_clock = nullptr;
    EXPECT_EQ(stream->write_position, 300);
    EXPECT_EQ(host.last_synthesis_time_us, clock.value);
}

TEST_F(SynthesisTest, RingPositionOfNowIsTakenBlockSizeFirst) {
    // 16,625 us is 0.0277083... of the ring: (f x 4800) x 6 gives 798.0, f x 28800 gives 797.99.
    host.emulated_time_us = 16625;
    stream->generate_to_now(0, 0);
    EXPECT_EQ(stream->write_position, 798);
}

class SmallRing : public SynthesisTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(SmallRing, WritesNothingButKeepsTheToneState) {
    host.sample_ring.assign(GetParam(), int16_t{0x5555});
    record_ranges();
    start_tone_at(0, 0x200);
    generate_at(RING - 1, 0x200);
    EXPECT_TRUE(ranges.empty());
    EXPECT_TRUE(std::all_of(host.sample_ring.begin(), host.sample_ring.end(),
                            [](int16_t s) { return s == 0x5555; }));
    EXPECT_EQ(stream->write_position, RING - 1);
    EXPECT_EQ(stream->tone_count, 0x200);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallRing, ::testing::Values(size_t{0}, size_t{RING - 1}),
                         [](const auto& info) { return std::to_string(info.param) + "Samples"; });

}  // namespace
