// A recording as the encoder writes it, read back sample by sample: the format's pulse train
// (gaps, marks, both copies, the checksums), full-scale pulses between half seconds of
// silence, each edge on the sample nearest its ideal time, so no pulse is off by a sample or
// more and the running time never drifts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "tape/signal/tape_signal_encoder.h"
#include "tests/support/case_name.h"
#include "tests/support/temporary_directory.h"
#include "tests/tape/signal/tape_builder.h"

namespace {

using namespace tape_test;

struct FormatCase {
    const char* name;
    tape_signal::EncoderOptions options;
    friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

uint32_t get(const std::vector<uint8_t>& bytes, size_t at, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<size_t>(i)];
    return value;
}

enum class Level { silence, high, low, other };

// The nearest sample to a time in microseconds, rounded half up, in whole numbers.
uint64_t nearest_sample(uint64_t us, uint32_t rate) { return (2 * us * rate + 1'000'000) / 2'000'000; }

class EncodedRecording : public ::testing::TestWithParam<FormatCase> {
protected:
    TemporaryDirectory directory;
};

TEST_P(EncodedRecording, HoldsThePulseTrainAsTheFormatGivesIt) {
    const tape_signal::EncoderOptions options = GetParam().options;
    const std::vector<TapeRecord> records{program("PULSES", {0x00, 0xFF, 0xA5}), data_only({0x5A})};
    std::FILE* file = std::fopen(directory.file("tape.wav").c_str(), "wb");
    ASSERT_TRUE(tape_signal::write_tape_wav(file, records, options));
    ASSERT_EQ(std::fclose(file), 0);
    const std::vector<uint8_t> wav = directory.read("tape.wav");

    const uint32_t rate = options.sample_rate;
    const uint32_t sample_bytes = options.bits / 8u;
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(get(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(get(wav, 16, 4), 16u);
    EXPECT_EQ(get(wav, 20, 2), 1u);  // PCM
    EXPECT_EQ(get(wav, 22, 2), 1u);  // mono
    EXPECT_EQ(get(wav, 24, 4), rate);
    EXPECT_EQ(get(wav, 28, 4), rate * sample_bytes);
    EXPECT_EQ(get(wav, 32, 2), sample_bytes);
    EXPECT_EQ(get(wav, 34, 2), options.bits);
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(get(wav, 40, 4), wav.size() - 44);

    std::vector<Level> levels;
    for (size_t at = 44; at + sample_bytes <= wav.size(); at += sample_bytes) {
        const uint32_t value = get(wav, at, static_cast<int>(sample_bytes));
        const uint32_t silence = sample_bytes == 1 ? 0x80 : 0x0000;
        const uint32_t high = sample_bytes == 1 ? 0xFF : 0x7FFF;
        const uint32_t low = sample_bytes == 1 ? 0x00 : 0x8000;
        levels.push_back(value == silence ? Level::silence : value == high ? Level::high : value == low ? Level::low : Level::other);
    }

    // Every edge of the train where the format puts it, from the nominal pulse lengths summed.
    const Pulses pulses = tape_pulses(records);
    const uint64_t lead = rate / 2;
    std::vector<uint64_t> expected_edges;
    uint64_t us = 0;
    for (bool long_pulse : pulses) {
        expected_edges.push_back(lead + nearest_sample(us, rate));
        expected_edges.push_back(lead + nearest_sample(us + (long_pulse ? 464 : 240), rate));
        us += long_pulse ? 958 : 504;
    }
    const uint64_t signal_end = lead + nearest_sample(us, rate);
    ASSERT_EQ(levels.size(), signal_end + lead);

    std::vector<uint64_t> edges;
    for (uint64_t n = 0; n < levels.size(); ++n) {
        ASSERT_NE(levels[n], Level::other) << "sample " << n;
        const bool signal = n >= lead && n < signal_end;
        ASSERT_EQ(levels[n] != Level::silence, signal) << "sample " << n;
        if (signal && (n == lead || levels[n] != levels[n - 1])) edges.push_back(n);
    }
    ASSERT_EQ(edges.size(), expected_edges.size());
    EXPECT_TRUE(edges == expected_edges);
    for (size_t i = 0; i < edges.size(); ++i) {
        EXPECT_EQ(levels[edges[i]], i % 2 == 0 ? Level::high : Level::low) << "edge " << i;
        const uint64_t next = i + 1 < edges.size() ? edges[i + 1] : signal_end;
        const bool long_pulse = pulses[i / 2];
        const double ideal_us = i % 2 == 0 ? (long_pulse ? 464 : 240) : (long_pulse ? 494 : 264);
        ASSERT_LT(std::abs(static_cast<double>(next - edges[i]) - ideal_us * rate / 1e6), 1.0) << "edge " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, EncodedRecording,
                         ::testing::Values(FormatCase{"Default48000Bits8", {}},
                                           FormatCase{"Rate44100Bits16", {.sample_rate = 44'100, .bits = 16}},
                                           FormatCase{"Rate22050Bits8", {.sample_rate = 22'050, .bits = 8}}),
                         CaseName());

TEST(EncodedRecordingSize, ARecordingTooLongForAWavFileIsNotBegun) {
    // 20 of the longest records last some 6.3 hours, 4.3 GB at 96 kHz and 16 bits.
    const std::vector<TapeRecord> records(20, program("HUGE", std::vector<uint8_t>(65'535, 0xFF)));
    TemporaryDirectory directory;
    std::FILE* file = std::fopen(directory.file("huge.wav").c_str(), "wb");
    EXPECT_FALSE(tape_signal::write_tape_wav(file, records, {.sample_rate = 96'000, .bits = 16}));
    std::fclose(file);
    EXPECT_TRUE(directory.read("huge.wav").empty());
}

}  // namespace
