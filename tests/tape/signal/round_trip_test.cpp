// MZT images to WAV recordings and back, byte for byte, through the files: the image read
// record by record, recorded, the recording decoded, the records written as an image again.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

#include "tape/signal/mzt_file.h"
#include "tape/signal/tape_signal_decoder.h"
#include "tape/signal/tape_signal_encoder.h"
#include "tests/support/case_name.h"
#include "tests/support/temporary_directory.h"
#include "tests/tape/signal/tape_builder.h"

namespace {

using namespace tape_test;

struct RoundTripCase {
    const char* name;
    std::vector<TapeRecord> records;
    friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

// Sixteen names of 17 bytes that hold every byte value between them, 0D (the padding) too.
std::vector<TapeRecord> names_with_every_byte() {
    std::vector<TapeRecord> records;
    for (size_t k = 0; k < 16; ++k) {
        std::vector<uint8_t> name;
        for (size_t i = 0; i < 17; ++i) name.push_back(static_cast<uint8_t>(k * 17 + i));
        records.push_back(program(name, pattern(4, static_cast<uint8_t>(k))));
    }
    return records;
}

class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {
protected:
    TemporaryDirectory directory;
};

TEST_P(RoundTrip, MztToWavToMztByteForByte) {
    const std::vector<uint8_t> image = mzt_image(GetParam().records);
    directory.write("in.mzt", image);

    tape_signal::MztReader reader(directory.file("in.mzt"));
    std::vector<TapeRecord> records;
    for (TapeRecord record; reader.next(record);) records.push_back(record);
    ASSERT_EQ(reader.error(), "");
    ASSERT_EQ(records, GetParam().records);

    std::FILE* wav = std::fopen(directory.file("tape.wav").c_str(), "wb");
    ASSERT_TRUE(tape_signal::write_tape_wav(wav, records));
    ASSERT_EQ(std::fclose(wav), 0);

    const tape_signal::DecodedRecording recording = tape_signal::decode_wav_file(directory.file("tape.wav"));
    ASSERT_EQ(recording.summary.error, "");
    std::string error;
    const auto decoded = tape_signal::records_of(recording.blocks, error);
    ASSERT_TRUE(decoded) << error;

    std::FILE* out = std::fopen(directory.file("out.mzt").c_str(), "wb");
    for (const TapeRecord& record : *decoded) ASSERT_TRUE(tape_signal::write_mzt_record(out, record));
    ASSERT_EQ(std::fclose(out), 0);
    EXPECT_TRUE(directory.read("out.mzt") == image);
}

INSTANTIATE_TEST_SUITE_P(
    Tapes, RoundTrip,
    ::testing::Values(
        RoundTripCase{"OneRecord", {program("HELLO", pattern(300))}},
        RoundTripCase{"SeveralRecords",
                      {program({'E', 'M', 'P', 'T', 'Y'}, {}, 0x01, 0x0000, 0x0000),
                       program({'O', 'N', 'E'}, {0x7E}, 0x02, 0x8000, 0xFFFF),
                       program({'L', 'O', 'N', 'G', 'E', 'R'}, pattern(1000, 9), 0x05, 0xC000, 0xC123)}},
        RoundTripCase{"LargestDataBlock", {program("LARGEST", pattern(65'535))}},
        RoundTripCase{"NamesWithEveryByteValue", names_with_every_byte()},
        RoundTripCase{"StageWithoutAHeader", {program("STAGES", pattern(200)), data_only(pattern(120, 3))}}),
    CaseName());

}  // namespace
