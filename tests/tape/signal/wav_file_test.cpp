// The WAV reader over files of every shape a recording comes in, and over files it refuses,
// each with the reason it gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "tape/signal/wav_file.h"
#include "tests/support/case_name.h"
#include "tests/support/temporary_directory.h"

namespace {

struct Chunk {
    std::string id;
    std::vector<uint8_t> body;
    std::optional<uint32_t> claimed_size{};  // a size field that disagrees with the body
};

void put(std::vector<uint8_t>& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> riff(const std::vector<Chunk>& chunks) {
    std::vector<uint8_t> bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const Chunk& chunk : chunks) {
        bytes.insert(bytes.end(), chunk.id.begin(), chunk.id.end());
        put(bytes, chunk.claimed_size.value_or(static_cast<uint32_t>(chunk.body.size())), 4);
        bytes.insert(bytes.end(), chunk.body.begin(), chunk.body.end());
        if (chunk.body.size() % 2 == 1) bytes.push_back(0);
    }
    return bytes;
}

Chunk format_chunk(uint16_t code, uint16_t channels, uint32_t rate, uint16_t bits, std::optional<uint16_t> align = {}) {
    Chunk chunk{"fmt ", {}};
    const uint16_t frame = align.value_or(static_cast<uint16_t>(channels * bits / 8));
    put(chunk.body, code, 2);
    put(chunk.body, channels, 2);
    put(chunk.body, rate, 4);
    put(chunk.body, rate * frame, 4);
    put(chunk.body, frame, 2);
    put(chunk.body, bits, 2);
    return chunk;
}

// The extensible form, PCM as its subformat.
Chunk extensible_chunk(uint16_t channels, uint32_t rate, uint16_t bits) {
    Chunk chunk = format_chunk(0xFFFE, channels, rate, bits);
    put(chunk.body, 22, 2);
    put(chunk.body, bits, 2);
    put(chunk.body, channels == 2 ? 3 : 4, 4);
    const uint8_t pcm_guid[16] = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
    chunk.body.insert(chunk.body.end(), pcm_guid, pcm_guid + 16);
    return chunk;
}

const Chunk mono8 = format_chunk(1, 1, 48'000, 8);
const Chunk some_data{"data", {0x80, 0x00, 0xFF, 0x40}};

struct RefusedCase {
    const char* name;
    std::vector<uint8_t> file;
    std::string reason;
    friend void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }
};

class RefusedWav : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedWav, SaysWhy) {
    TemporaryDirectory directory;
    directory.write("in.wav", GetParam().file);
    const tape_signal::WavReader wav(directory.file("in.wav"));
    EXPECT_EQ(wav.error(), directory.file("in.wav") + GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedWav,
    ::testing::Values(
        RefusedCase{"Empty", {}, " is not a WAV file (no RIFF/WAVE header)"},
        RefusedCase{"Text", {'h', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o', 'r', 'l', 'd', '\n'},
                    " is not a WAV file (no RIFF/WAVE header)"},
        RefusedCase{"NoFormatChunk", riff({some_data}), ": no format chunk"},
        RefusedCase{"NoDataChunk", riff({mono8}), ": no data chunk"},
        RefusedCase{"FormatChunkCutShort", riff({{"fmt ", {1, 0, 1, 0, 0x80, 0xBB}}, some_data}),
                    ": the format chunk is cut short"},
        RefusedCase{"FloatSamples", riff({format_chunk(3, 1, 48'000, 32), some_data}), ": not PCM samples (format code 3)"},
        RefusedCase{"ThreeChannels", riff({format_chunk(1, 3, 48'000, 16), some_data}),
                    ": 3 channels; only mono and stereo are read"},
        RefusedCase{"NoBits", riff({format_chunk(1, 1, 48'000, 0), some_data}),
                    ": 0-bit samples; only 8 and 16 bits are read"},
        RefusedCase{"TwentyFourBits", riff({format_chunk(1, 1, 48'000, 24), some_data}),
                    ": 24-bit samples; only 8 and 16 bits are read"},
        RefusedCase{"RateTooLow", riff({format_chunk(1, 1, 11'025, 8), some_data}),
                    ": 11,025 Hz; only 22,050 to 96,000 Hz is read"},
        RefusedCase{"RateTooHigh", riff({format_chunk(1, 1, 192'000, 16), some_data}),
                    ": 192,000 Hz; only 22,050 to 96,000 Hz is read"},
        RefusedCase{"FramesOfTheWrongSize", riff({format_chunk(1, 2, 44'100, 16, 2), some_data}),
                    ": frames of 2 bytes do not fit 44,100 Hz, 16-bit stereo"}),
    CaseName());

TEST(RefusedWavPath, MissingFileAndDirectory) {
    TemporaryDirectory directory;
    EXPECT_EQ(tape_signal::WavReader(directory.file("none.wav")).error(),
              "cannot open " + directory.file("none.wav") + ": No such file or directory");
    std::filesystem::create_directory(directory.file("folder.wav"));
    EXPECT_EQ(tape_signal::WavReader(directory.file("folder.wav")).error(), directory.file("folder.wav") + " is not a regular file");
}

struct ReadCase {
    const char* name;
    std::vector<uint8_t> file;
    tape_signal::WavFormat format;
    std::vector<float> samples;  // every frame's channels side by side
    std::string warning{};
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class ReadWav : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadWav, GivesTheSamplesFromMinusOneToOne) {
    const ReadCase& c = GetParam();
    TemporaryDirectory directory;
    directory.write("in.wav", c.file);
    tape_signal::WavReader wav(directory.file("in.wav"));
    ASSERT_EQ(wav.error(), "");
    EXPECT_EQ(wav.warning(), c.warning);
    EXPECT_EQ(wav.format().sample_rate, c.format.sample_rate);
    EXPECT_EQ(wav.format().bits, c.format.bits);
    EXPECT_EQ(wav.format().channels, c.format.channels);
    ASSERT_EQ(wav.frame_count() * c.format.channels, c.samples.size());
    // In two reads, then again after a rewind.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<float> samples(c.samples.size() + 2 * c.format.channels, 9.0f);
        const size_t first = wav.read_frames(samples.data(), 1);
        const size_t rest = wav.read_frames(samples.data() + first * c.format.channels, wav.frame_count() + 2);
        EXPECT_EQ(first + rest, wav.frame_count());
        samples.resize(c.samples.size());
        EXPECT_EQ(samples, c.samples);
        wav.rewind();
    }
}

constexpr float MOST = 127.0f / 128;

INSTANTIATE_TEST_SUITE_P(
    Files, ReadWav,
    ::testing::Values(
        ReadCase{"Mono8Bit", riff({mono8, some_data}), {48'000, 8, 1}, {0, -1, MOST, -0.5f}},
        ReadCase{"Stereo16Bit", riff({format_chunk(1, 2, 22'050, 16), {"data", {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x40, 0xFF, 0xFF}}}),
                 {22'050, 16, 2}, {-1, 32767.0f / 32768, 0.5f, -1.0f / 32768}},
        ReadCase{"ExtensibleFormat", riff({extensible_chunk(1, 96'000, 16), {"data", {0x00, 0xC0}}}), {96'000, 16, 1}, {-0.5f}},
        ReadCase{"OtherChunksOfOddSizeFirst",
                 riff({{"LIST", {'I', 'N', 'F', 'O', 'x'}}, mono8, {"fact", {1, 0, 0, 0}}, some_data}),
                 {48'000, 8, 1}, {0, -1, MOST, -0.5f}},
        ReadCase{"DataBeforeFormat", riff({some_data, mono8}), {48'000, 8, 1}, {0, -1, MOST, -0.5f}},
        ReadCase{"DataChunkClaimsMoreThanTheFileHolds", riff({mono8, {"data", {0x80, 0x00}, 1'000}}), {48'000, 8, 1},
                 {0, -1}, "the data chunk claims 1,000 bytes, the file holds 2"},
        ReadCase{"HalfAFrameAtTheEnd", riff({format_chunk(1, 1, 48'000, 16), {"data", {0x00, 0x40, 0x12}}}),
                 {48'000, 16, 1}, {0.5f}}),
    CaseName());

}  // namespace
