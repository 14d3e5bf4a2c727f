// The monitor's sound entries heard: a program (programs/sound.asm) sounds the bell, a melody
// and tone_on, and the runner's recording of the synthesised samples shows each tone's
// pitch and length.
#include "monitor_fixture.h"
#include "tests/support/case_name.h"

namespace monitor_test {
namespace {

constexpr double sample_rate = 48000;

// The 16-bit samples of a WAV file's data chunk.
std::vector<int16_t> wav_samples(const std::vector<uint8_t>& file) {
    auto little = [&](size_t at, int bytes) {
        uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i) value = value << 8 | file[at + static_cast<size_t>(i)];
        return value;
    };
    for (size_t at = 12; at + 8 <= file.size();) {
        const uint32_t size = little(at + 4, 4);
        if (std::equal(file.begin() + static_cast<std::ptrdiff_t>(at), file.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                       "data")) {
            std::vector<int16_t> samples;
            for (size_t i = at + 8; i + 1 < file.size() && i < at + 8 + size; i += 2) {
                samples.push_back(static_cast<int16_t>(little(i, 2)));
            }
            return samples;
        }
        at += 8 + size;
    }
    return {};
}

struct Tone {
    double frequency = 0;
    double seconds = 0;
};

// Tones are runs of rising edges no more than 5 ms apart; the silence between them is flat.
std::vector<Tone> tones_in(const std::vector<int16_t>& samples) {
    std::vector<std::vector<size_t>> runs;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (!(samples[i - 1] <= 0 && samples[i] > 0 && samples[i] - samples[i - 1] > 2000)) continue;
        if (runs.empty() || i - runs.back().back() > sample_rate / 200) runs.emplace_back();
        runs.back().push_back(i);
    }
    std::vector<Tone> tones;
    for (const std::vector<size_t>& run : runs) {
        if (run.size() < 3) continue;
        const double seconds = static_cast<double>(run.back() - run.front()) / sample_rate;
        tones.push_back({static_cast<double>(run.size() - 1) / seconds, seconds});
    }
    return tones;
}

struct ToneCase {
    const char* name;
    size_t index;  // in the order the program sounds them
    double frequency;
    double seconds;
    friend void PrintTo(const ToneCase& c, std::ostream* os) { *os << c.name; }
};

class SoundTest : public MonitorTest, public ::testing::WithParamInterface<ToneCase> {};

TEST_P(SoundTest, ToneHasItsPitchAndLength) {
    directory.write("sound.mzt", tape_record("SOUND", 0x1200, 0x1200, program("sound")));
    KeyScript keys;
    keys.type("L\n");
    MonitorRun run = this->run(200, keys, {"--load", directory.file("sound.mzt"), "--audio", directory.file("sound.wav")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::vector<Tone> tones = tones_in(wav_samples(directory.read("sound.wav")));
    ASSERT_EQ(tones.size(), 5u);
    const Tone& tone = tones[GetParam().index];
    EXPECT_NEAR(tone.frequency, GetParam().frequency, GetParam().frequency * 0.01);
    EXPECT_NEAR(tone.seconds, GetParam().seconds, 0.02);
    EXPECT_EQ(run.screen.line(3), "*");  // the program returned
}

// A 1/8 note at tempo 4 (120 beats a minute) lasts 0.25 s; the bell 0.1 s.
INSTANTIATE_TEST_SUITE_P(Tones, SoundTest,
                         ::testing::Values(ToneCase{"Bell", 0, 880, 0.1},
                                           ToneCase{"MiddleA", 1, 440, 0.25},
                                           ToneCase{"HighA", 2, 880, 0.25},
                                           ToneCase{"LowA", 3, 220, 0.25},
                                           ToneCase{"ToneOnWithTheCountAt11A1", 4, 447.4, 0.25}),
                         CaseName());

}  // namespace
}  // namespace monitor_test
