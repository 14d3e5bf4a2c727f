// The speaker line written into the sample ring in emulated time: each sample the line's average
// over its 1/48,000 s, then a DC-blocking high-pass, at half the volume's amplitude.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/sound/sound_fixture.h"

namespace {

using Range = std::pair<int32_t, size_t>;  // first ring index, sample count

// The high-pass's feedback per sample: a cut-off of 5 Hz.
const double POLE = std::exp(-2.0 * std::numbers::pi * 5.0 / 48000);

class SynthesisTest : public SoundStreamTest {
protected:
    void record_ranges() {
        stream->sample_tap = [this](const int16_t* samples, size_t count) {
            ranges.emplace_back(static_cast<int32_t>(samples - stream->sample_ring.data()), count);
        };
    }
    std::vector<int16_t> ring(int32_t from, int32_t to) const {
        return {stream->sample_ring.begin() + from, stream->sample_ring.begin() + to};
    }
    std::vector<Range> ranges;
};

struct VolumeCase {
    int32_t volume;
    // Volume times 1638.35, cut toward zero: volume 3 gives 4915.05, stored as 4915, and volume 9
    // gives 14745.15, stored as 14745.
    int16_t level;
    friend void PrintTo(const VolumeCase& c, std::ostream* os) { *os << "Volume" << c.volume; }
};

class StepLevel : public SynthesisTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(StepLevel, LineGoingHighGivesHalfTheVolumesAmplitudeThenFades) {
    const VolumeCase& c = GetParam();
    stream->volume = c.volume;
    line.set(0, 1.0);
    generate_at(2000);
    EXPECT_EQ(stream->sample_ring[0], c.level);
    EXPECT_NEAR(stream->sample_ring[1000], c.level * std::pow(POLE, 1000), 1.0);
}

INSTANTIATE_TEST_SUITE_P(Volumes, StepLevel,
                         ::testing::Values(VolumeCase{0, 0}, VolumeCase{1, 1638}, VolumeCase{2, 3276},
                                           VolumeCase{3, 4915}, VolumeCase{4, 6553}, VolumeCase{5, 8191},
                                           VolumeCase{6, 9830}, VolumeCase{7, 11468}, VolumeCase{8, 13106},
                                           VolumeCase{9, 14745}),
                         [](const auto& info) { return "Volume" + std::to_string(info.param.volume); });

TEST_F(SynthesisTest, OutOfRangeVolumeIsClippedInsteadOfWrapping) {
    stream->volume = 40;
    line.set(0, 1.0);
    line.set(ns_of_sample(10), -1.0);
    generate_at(20);
    EXPECT_EQ(stream->sample_ring[0], 32767);
    EXPECT_EQ(stream->sample_ring[10], -32767);
}

struct AverageCase {
    const char* name;
    std::vector<std::pair<double, double>> changes;  // from sample (fraction), level
    // The average times 8191.75, cut toward zero. High for half the sample gives 4095.875, stored
    // as 4095; a quarter high and three quarters low averages -0.5 and gives -4095.
    int16_t first_sample;
    friend void PrintTo(const AverageCase& c, std::ostream* os) { *os << c.name; }
};

class SampleAverage : public SynthesisTest, public ::testing::WithParamInterface<AverageCase> {};

TEST_P(SampleAverage, EachSampleIsTheLinesAverageOverIt) {
    for (const auto& [sample, level] : GetParam().changes) line.set(ns_of_sample(sample), level);
    generate_at(10);
    EXPECT_EQ(stream->sample_ring[0], GetParam().first_sample);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SampleAverage,
    ::testing::Values(AverageCase{"HighForHalfTheSample", {{0.5, 1.0}}, 4095},
                      AverageCase{"LowForAQuarter", {{0.75, -1.0}}, -2047},
                      // A pulse train far above the sample rate: only its average is heard.
                      AverageCase{"FastPulseTrain",
                                  {{0.0, 1.0}, {0.125, -1.0}, {0.25, 1.0}, {0.375, -1.0}, {0.5, 1.0}, {0.625, -1.0},
                                   {0.75, 1.0}, {0.875, -1.0}},
                                  0},
                      AverageCase{"QuarterDutyPulses", {{0.0, 1.0}, {0.25, -1.0}}, -4095}),
    CaseName());

TEST_F(SynthesisTest, HeldLineFadesToSilence) {
    line.set(0, -1.0);
    generate_at(24000);
    const std::vector<int16_t> samples = ring(0, 24000);
    EXPECT_EQ(samples[0], -8191);
    // The fade must not ring or change direction anywhere, so each sample is held against its
    // neighbour. ASSERT stops at the first failure instead of reporting thousands.
    for (size_t i = 1; i < samples.size(); ++i) ASSERT_LE(std::abs(samples[i]), std::abs(samples[i - 1]));
    // By now the factor is about 0.000002, which leaves roughly 0.02 of a step, and the cut toward
    // zero makes that exactly 0.
    EXPECT_EQ(samples[20000], 0);
}

struct SilenceCase {
    const char* name;
    double level;
    int32_t muted;
    int32_t volume;
    friend void PrintTo(const SilenceCase& c, std::ostream* os) { *os << c.name; }
};

class Silence : public SynthesisTest, public ::testing::WithParamInterface<SilenceCase> {};

TEST_P(Silence, WritesZeros) {
    const SilenceCase& c = GetParam();
    std::fill(stream->sample_ring.begin(), stream->sample_ring.end(), int16_t{0x7777});
    stream->volume = c.volume;
    stream->muted = c.muted;
    line.set(0, c.level);
    line.set(ns_of_sample(100), -c.level);
    generate_at(0);
    generate_at(BLOCK);
    EXPECT_EQ(ring(0, BLOCK), std::vector<int16_t>(BLOCK, 0));
    EXPECT_EQ(stream->sample_ring[BLOCK], 0x7777) << "nothing beyond the present is written";
}

INSTANTIATE_TEST_SUITE_P(Rules, Silence,
                         ::testing::Values(SilenceCase{"SpeakerOff", 0.0, 0, 5}, SilenceCase{"Muted", 1.0, 1, 5},
                                           SilenceCase{"VolumeZero", 1.0, 0, 0}),
                         CaseName());

// The line given to a call is the one that held since the previous call; the sample the call
// falls in takes its share of both.
TEST_F(SynthesisTest, ChangesTakeEffectAtTheEmulatedInstantOfTheCall) {
    clock.emulated_time_us = 0;
    stream->generate_to_now(line);
    clock.emulated_time_us = 5;  // a quarter of the way into sample 0
    stream->generate_to_now(line);
    ScriptedLine high;
    high.set(0, 1.0);
    clock.emulated_time_us = time_of_sample(10);
    stream->generate_to_now(high);
    EXPECT_EQ(stream->sample_ring[0], static_cast<int16_t>(0.76 * 8191.75));
    EXPECT_EQ(stream->sample_ring[1], static_cast<int16_t>(8191.75 - 0.76 * 8191.75 * (1 - POLE)));
}

TEST_F(SynthesisTest, MuteSilencesFromTheNextCallOn) {
    line.set(0, 1.0);
    generate_at(0);
    stream->mute();
    generate_at(1000);
    generate_at(2000);
    EXPECT_EQ(stream->sample_ring[0], 8191) << "what is being synthesised runs to the next call";
    EXPECT_EQ(ring(1000, 2000), std::vector<int16_t>(1000, 0));
}

TEST_F(SynthesisTest, TimeThatFallsBackBehindTheLastCallWritesNothing) {
    line.set(0, 1.0);
    clock.emulated_time_us = 1000;
    stream->generate_to_now(line);
    clock.emulated_time_us = 999;
    record_ranges();
    stream->generate_to_now(line);
    EXPECT_TRUE(ranges.empty());
    EXPECT_EQ(stream->write_position, 48);
}

TEST_F(SynthesisTest, RangeWrapsAtTheEndOfTheRing) {
    std::fill(stream->sample_ring.begin(), stream->sample_ring.end(), int16_t{0x1111});
    stream->write_position = 28000;
    line.set(0, 1.0);
    generate_at(28000);
    record_ranges();
    generate_at(RING + 500);

    EXPECT_EQ(ranges, (std::vector<Range>{{28000, 800}, {0, 500}}));
    EXPECT_EQ(stream->write_position, 500);
    EXPECT_GT(stream->sample_ring[28000], 0);
    EXPECT_EQ(stream->sample_ring[500], 0x1111);
    EXPECT_EQ(stream->sample_ring[27999], 0x1111);
}

struct GapCase {
    const char* name;
    // Only the remainder after whole rings shows up in the ranges. 72,000 samples are two rings
    // and 14,400, so 14,400 are written; exactly one ring leaves nothing. From 1000, a remainder
    // of 28,000 runs 27,800 to the end and 200 from the start.
    int64_t elapsed_samples;
    std::vector<Range> written;
    friend void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }
};

class LongGap : public SynthesisTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(LongGap, WritesOnlyForwardToNowWrappingAtMostOnce) {
    generate_at(1000);
    record_ranges();
    generate_at(1000 + GetParam().elapsed_samples);
    EXPECT_EQ(ranges, GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(Gaps, LongGap,
                         ::testing::Values(GapCase{"OneAndAHalfRingsLater", 2 * RING + RING / 2, {{1000, 14400}}},
                                           GapCase{"ExactlyOneRingLater", RING, {}},
                                           GapCase{"AlmostTwoRingsLater", RING + 28000, {{1000, 27800}, {0, 200}}}),
                         CaseName());

TEST_F(SynthesisTest, UsesTheLiveClockAndRecordsTheTimeItSaw) {
    struct FixedClock final : EmulatedClock {
        int64_t value = 0;
        int64_t now_us() const override { return value; }
        int64_t now_ns() const override { return value * 1000 + 999; }
    } live;
    live.value = time_of_sample(300);
    clock.emulated_time_us = 0;
    clock.live_clock = &live;
    stream->generate_to_now(line);
    clock.live_clock = nullptr;
    EXPECT_EQ(stream->write_position, 300);
    EXPECT_EQ(stream->last_synthesis_time_us, live.value);
}

TEST_F(SynthesisTest, RingPositionOfNowFallsOnTheExactSample) {
    // 16,625 us is sample 798 exactly; a rounding on the way must not make it 797.
    clock.emulated_time_us = 16625;
    stream->generate_to_now(line);
    EXPECT_EQ(stream->write_position, 798);
}

}  // namespace
