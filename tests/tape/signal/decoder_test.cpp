// The decoder on recordings of a tape of ours made worse as real recordings are, and on
// recordings that hold no tape signal at all.
#include <gtest/gtest.h>

#include <ostream>

#include "tape/signal/tape_signal_decoder.h"
#include "tests/support/case_name.h"
#include "tests/support/temporary_directory.h"
#include "tests/tape/signal/played_recording.h"

namespace {

using namespace tape_test;
using tape_signal::BlockKind;
using tape_signal::CopyState;

// A program's header and data block, then a data block without a header of its own.
const std::vector<TapeRecord>& small_tape() {
    static const std::vector<TapeRecord> tape{program("DEGRADED", pattern(48)), data_only(pattern(16, 5))};
    return tape;
}

enum class Damage { none, header_first_copy_bit, data_first_copy_dropout };

struct DegradedCase {
    const char* name;
    Playback playback;
    Damage damage = Damage::none;
    friend void PrintTo(const DegradedCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<PlayedPulse> damaged_pulses(Damage damage) {
    std::vector<PlayedPulse> pulses = played(tape_pulses(small_tape()));
    if (damage == Damage::header_first_copy_bit) {
        // A bit of the header's eleventh byte turns over, so the copy's checksum is wrong.
        PlayedPulse& pulse = pulses[first_copy_offset(true) + 9 * 10 + 3];
        pulse.long_pulse = !pulse.long_pulse;
    } else if (damage == Damage::data_first_copy_dropout) {
        // Some 20 ms of the data block's first copy lost.
        const size_t from = block_pulses(128, true) + first_copy_offset(false) + 9 * 5;
        for (size_t i = from; i < from + 30; ++i) pulses[i].lost = true;
    }
    return pulses;
}

class DegradedRecording : public ::testing::TestWithParam<DegradedCase> {
protected:
    TemporaryDirectory directory;
};

TEST_P(DegradedRecording, ReadsEveryBlockAndTheRecordsAsRecorded) {
    const DegradedCase& c = GetParam();
    const std::string path = directory.file("played.wav");
    write_played_recording(path, damaged_pulses(c.damage), c.playback);

    const tape_signal::DecodedRecording recording = tape_signal::decode_wav_file(path);
    ASSERT_EQ(recording.summary.error, "");
    ASSERT_EQ(recording.blocks.size(), 3u);
    EXPECT_EQ(recording.blocks[0].kind, BlockKind::header);
    EXPECT_EQ(recording.blocks[1].kind, BlockKind::data);
    EXPECT_EQ(recording.blocks[2].kind, BlockKind::data);
    std::string error;
    EXPECT_EQ(tape_signal::records_of(recording.blocks, error), small_tape()) << error;

    const size_t damaged = c.damage == Damage::header_first_copy_bit ? 0 : c.damage == Damage::data_first_copy_dropout ? 1 : 3;
    for (size_t i = 0; i < recording.blocks.size(); ++i) {
        const tape_signal::DecodedBlock& block = recording.blocks[i];
        EXPECT_EQ(block.copies[1].state, CopyState::ok) << "block " << i;
        if (i != damaged) {
            EXPECT_EQ(block.copies[0].state, CopyState::ok) << "block " << i;
            EXPECT_EQ(block.used, 0u) << "block " << i;
            continue;
        }
        EXPECT_EQ(block.copies[0].state, c.damage == Damage::header_first_copy_bit ? CopyState::checksum_wrong
                                                                                    : CopyState::broken_signal);
        EXPECT_EQ(block.used, 1u);
    }
}

constexpr double A_THIRD = 1.0 / 3;

INSTANTIATE_TEST_SUITE_P(
    Playbacks, DegradedRecording,
    ::testing::Values(
        DegradedCase{"Rate22050Bits8", {.sample_rate = 22'050, .bits = 8}},
        DegradedCase{"Rate44100Bits16", {.sample_rate = 44'100, .bits = 16}},
        DegradedCase{"Rate96000Bits16", {.sample_rate = 96'000, .bits = 16}},
        DegradedCase{"StereoSignalOnTheRight", {.sample_rate = 44'100, .stereo = true}},
        DegradedCase{"Inverted", {.inverted = true}},
        DegradedCase{"TenPercentLevelBits8", {.bits = 8, .level = 0.1}},
        DegradedCase{"DcOffset", {.level = 0.6, .offset = 0.35}},
        DegradedCase{"NoiseAThirdOfThePeak", {.noise = A_THIRD}},
        DegradedCase{"Hum50HzAsStrongAsTheSignal", {.level = 0.45, .hum = 1}},
        DegradedCase{"RoundedEdges", {.rounding_us = 60}},
        DegradedCase{"Speed94Percent", {.speed = 0.94}},
        DegradedCase{"Speed106Percent", {.speed = 1.06}},
        DegradedCase{"AllAtOnce",
                     {.sample_rate = 22'050, .bits = 8, .level = 0.3, .inverted = true, .offset = 0.1,
                      .noise = A_THIRD, .hum = 0.5, .speed = 1.06, .rounding_us = 40}},
        DegradedCase{"HeaderFirstCopyChecksumWrong", {}, Damage::header_first_copy_bit},
        DegradedCase{"DataFirstCopyDropsOut", {.sample_rate = 44'100, .noise = 0.1}, Damage::data_first_copy_dropout}),
    CaseName());

struct SilentCase {
    const char* name;
    Pulses pulses;
    friend void PrintTo(const SilentCase& c, std::ostream* os) { *os << c.name; }
};

class NoTapeSignal : public ::testing::TestWithParam<SilentCase> {
protected:
    TemporaryDirectory directory;
};

TEST_P(NoTapeSignal, GivesNoBlock) {
    const std::string path = directory.file("silent.wav");
    write_played_recording(path, played(GetParam().pulses), {.noise = 0.05, .hum = 0.5});
    const tape_signal::DecodedRecording recording = tape_signal::decode_wav_file(path);
    EXPECT_EQ(recording.summary.error, "");
    EXPECT_TRUE(recording.blocks.empty());
}

INSTANTIATE_TEST_SUITE_P(Recordings, NoTapeSignal,
                         ::testing::Values(SilentCase{"HissAndHum", {}},
                                           SilentCase{"GapWithoutAMark", Pulses(10'000, false)},
                                           SilentCase{"LongPulsesOnly", Pulses(5'000, true)}),
                         CaseName());

}  // namespace
