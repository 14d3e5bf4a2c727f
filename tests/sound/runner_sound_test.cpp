// The sound as pellanvortix-run records it (--audio) for programs of our own that drive the
// speaker through the timer: a plain tone, control words toggling the line, mode 0 pulses,
// counts rewritten at a high rate, and counter 1 read through the counter-latch command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"

namespace {

constexpr double SAMPLE_RATE = 48000;
constexpr double TIMER_CLOCK_HZ = 894886.25;
constexpr double CPU_CLOCK_HZ = 3579545;
constexpr double AMPLITUDE = 5 * 3276.7;  // A at the default volume, 5

// The samples of a 16-bit mono WAV file; empty when it is not one.
std::vector<int16_t> wav_samples(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < 44 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 36, bytes.begin() + 40) != "data" || bytes[22] != 1 || bytes[34] != 16) {
        return {};
    }
    std::vector<int16_t> samples;
    for (size_t at = 44; at + 1 < bytes.size(); at += 2) {
        samples.push_back(static_cast<int16_t>(bytes[at] | bytes[at + 1] << 8));
    }
    return samples;
}

// The frequency from the rising zero crossings of samples [from, to).
double frequency(const std::vector<int16_t>& s, size_t from, size_t to) {
    std::vector<size_t> rising;
    for (size_t i = from + 1; i < to; ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) rising.push_back(i);
    }
    if (rising.size() < 3) return 0;
    return static_cast<double>(rising.size() - 1) * SAMPLE_RATE / static_cast<double>(rising.back() - rising.front());
}

double rms(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

class RunnerSoundTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(directory.path.empty()); }

    // Runs `program` as the monitor ROM for `frames` frames and answers the recorded sound.
    std::vector<int16_t> record(const std::string& program, int frames, const std::string& settings = "00005") {
        directory.write("IPL.ROM", read_file(std::string(PROGRAM_DIR) + program + ".bin"));
        directory.write("ss.txt", settings);
        const ProgramRun run = run_program(RUNNER_PATH,
                                           {"--dir", directory.path.string(), "--frames", std::to_string(frames),
                                            "--audio", directory.file("sound.wav")},
                                           directory.file("stdout.txt"), directory.file("stderr.txt"));
        EXPECT_EQ(run.exit_code, 0) << run.err;
        return wav_samples(directory.read("sound.wav"));
    }

    TemporaryDirectory directory;
};

struct PitchCase {
    const char* name;
    const char* program;
    const char* settings;  // the first digit 1 runs the processor at 2 MHz
    double hz;
    friend void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.name; }
};

class RunnerPitch : public RunnerSoundTest, public ::testing::WithParamInterface<PitchCase> {};

// Over 0.1-0.9 s, past the high-pass's settling.
TEST_P(RunnerPitch, SoundsAtTheRateTheProgramMakes) {
    const std::vector<int16_t> samples = record(GetParam().program, 60, GetParam().settings);
    ASSERT_GE(samples.size(), 43200u);
    EXPECT_NEAR(frequency(samples, 4800, 43200), GetParam().hz, GetParam().hz * 0.005);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, RunnerPitch,
    ::testing::Values(PitchCase{"PlainTone", "plain_tone", "00005", TIMER_CLOCK_HZ / 1000},
                      // The timer's clock does not follow the processor's.
                      PitchCase{"PlainToneAt2MHz", "plain_tone", "10005", TIMER_CLOCK_HZ / 1000},
                      PitchCase{"ModeWordsToggleTheLine", "mode_toggle", "00005", CPU_CLOCK_HZ / 2634},
                      PitchCase{"CountRewrittenEvery20Cycles", "count_rewrite", "00005", TIMER_CLOCK_HZ / 256}),
    CaseName());

TEST_F(RunnerSoundTest, PlainToneHasHalfTheAmplitudeAndFallsSilentWhenTheGateCloses) {
    const std::vector<int16_t> samples = record("plain_tone", 120);
    ASSERT_GE(samples.size(), 95000u);
    EXPECT_NEAR(rms(samples, 4800, 43200), 0.5 * AMPLITUDE, 0.5 * AMPLITUDE * 0.02);

    // The gate closes after 1.0002 s; from the last loud sample on, what is left dies away.
    size_t last_loud = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > AMPLITUDE / 4) last_loud = i;
    }
    EXPECT_NEAR(static_cast<double>(last_loud), 1.0002 * SAMPLE_RATE, 30);
    const double pole = std::exp(-2.0 * std::numbers::pi * 5.0 / SAMPLE_RATE);
    double bound = AMPLITUDE;
    for (size_t i = last_loud + 1; i < samples.size(); ++i, bound *= pole) {
        ASSERT_LE(std::abs(samples[i]), bound + 1) << "sample " << i;
    }
    EXPECT_TRUE(std::all_of(samples.end() - 24000, samples.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(RunnerSoundTest, PulseTrainHasTheLoudnessOfItsDutyCycle) {
    const std::vector<int16_t> samples = record("pulse_train", 60);
    ASSERT_GE(samples.size(), 43200u);
    const double duty = 224 / (3583 / 4.0);
    EXPECT_NEAR(frequency(samples, 4800, 43200), CPU_CLOCK_HZ / 3583, CPU_CLOCK_HZ / 3583 * 0.005);
    const double expected = AMPLITUDE * std::sqrt(duty * (1 - duty));
    EXPECT_NEAR(rms(samples, 4800, 43200), expected, expected * 0.05);
}

// Counter 1 counts scan lines from 0x0100 down to 1; read in two bytes without the latch, a
// scan line between them makes values it never held.
TEST_F(RunnerSoundTest, CounterLatchReadsOfCounterOneAreNeverTorn) {
    directory.write("IPL.ROM", read_file(std::string(PROGRAM_DIR) + "latch_read.bin"));
    const ProgramRun run = run_program(RUNNER_PATH,
                                       {"--dir", directory.path.string(), "--frames", "60", "--dump",
                                        "8000:5:" + directory.file("counts.bin")},
                                       directory.file("stdout.txt"), directory.file("stderr.txt"));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<uint8_t> counts = directory.read("counts.bin");
    ASSERT_EQ(counts.size(), 5u);
    ASSERT_EQ(counts[4], 0x55) << "the program did not finish";
    EXPECT_EQ(counts[0] | counts[1] << 8, 0) << "latched reads outside 1-0x0100";
    EXPECT_GT(counts[2] | counts[3] << 8, 0) << "the unlatched reads met no scan line between their bytes";
}

}  // namespace
