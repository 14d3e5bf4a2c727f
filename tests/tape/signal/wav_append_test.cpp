// Signals added to the end of WAV recordings: a new file becomes a recording of the format
// given, an existing one keeps its own, each append reads back as the records it carried, and
// a recording that cannot take samples, or an append that fails part-way, leaves the file as it
// was.
#include "tape/signal/wav_append.h"

#include <gtest/gtest.h>

#include "tape/signal/pulse_train.h"
#include "tape/signal/tape_signal_decoder.h"
#include "tests/support/case_name.h"
#include "tests/support/file_faults.h"
#include "tests/support/temporary_directory.h"
#include "tests/tape/signal/tape_builder.h"

namespace {

using namespace tape_test;

const tape_signal::WavFormat FRESH{48'000, 8, 1};

uint32_t get32(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Silence, the records' pulse train, silence: as a save tape takes a record.
bool append(const std::string& path, const std::vector<TapeRecord>& records, bool anew = false) {
    tape_signal::WavAppender appender(path, anew, FRESH);
    if (!appender.error().empty()) return false;
    const uint64_t quiet = appender.format().sample_rate / 10;
    tape_signal::PulseTrain train(records);
    appender.samples().put(tape_signal::Level::silence, quiet);
    appender.samples().put_signal(train, train.duration_ns());
    appender.samples().put(tape_signal::Level::silence, quiet);
    return appender.finish();
}

std::vector<TapeRecord> decoded(const std::string& path) {
    const tape_signal::DecodedRecording recording = tape_signal::decode_wav_file(path);
    EXPECT_EQ(recording.summary.error, "");
    EXPECT_EQ(recording.summary.warning, "");
    std::string error;
    const auto records = tape_signal::records_of(recording.blocks, error);
    EXPECT_TRUE(records) << error;
    return records.value_or(std::vector<TapeRecord>{});
}

class WavAppendTest : public ::testing::Test {
protected:
    std::string file(const char* name) const { return directory.file(name); }
    TemporaryDirectory directory;
};

TEST_F(WavAppendTest, ANewFileThenEachAppendReadsBackAsItsRecords) {
    const TapeRecord first = program("FIRST", pattern(50));
    const TapeRecord second = data_only(pattern(20, 9));
    ASSERT_TRUE(append(file("tape.wav"), {first}));
    const std::vector<uint8_t> once = directory.read("tape.wav");
    EXPECT_EQ(get32(once, 4), once.size() - 8);
    EXPECT_EQ(get32(once, 24), 48'000u) << "the format given";
    EXPECT_EQ(get32(once, 40), once.size() - 44);
    EXPECT_EQ(decoded(file("tape.wav")), (std::vector<TapeRecord>{first}));

    ASSERT_TRUE(append(file("tape.wav"), {second}));
    const std::vector<uint8_t> twice = directory.read("tape.wav");
    EXPECT_TRUE(std::equal(once.begin() + 44, once.end(), twice.begin() + 44)) << "the first append stays";
    EXPECT_EQ(get32(twice, 40), twice.size() - 44);
    EXPECT_EQ(decoded(file("tape.wav")), (std::vector<TapeRecord>{first, second}));

    tape_signal::shorten_recording(file("tape.wav"), once.size());
    EXPECT_EQ(directory.read("tape.wav"), once);

    ASSERT_TRUE(append(file("tape.wav"), {second}, true));
    EXPECT_EQ(decoded(file("tape.wav")), (std::vector<TapeRecord>{second})) << "started anew";
}

TEST_F(WavAppendTest, AnExistingRecordingTakesSamplesInItsOwnFormat) {
    const tape_signal::WavFormat stereo{44'100, 16, 2};
    std::vector<uint8_t> bytes(44 + 400, 0);
    const auto header = tape_signal::wav_header(stereo, 400);
    std::copy(header.begin(), header.end(), bytes.begin());
    directory.write("stereo.wav", bytes);
    const TapeRecord record = program("STEREO", pattern(30));

    ASSERT_TRUE(append(file("stereo.wav"), {record}));
    const std::vector<uint8_t> after = directory.read("stereo.wav");
    EXPECT_EQ(get32(after, 24), 44'100u);
    EXPECT_EQ(after[22], 2) << "stereo";
    EXPECT_EQ(after[34], 16) << "16-bit";
    EXPECT_EQ((after.size() - 44) % 4, 0u) << "whole frames";
    EXPECT_EQ(decoded(file("stereo.wav")), (std::vector<TapeRecord>{record}));
}

struct RefusedCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;  // a part of the message
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

std::vector<uint8_t> recording_with(size_t data_bytes, size_t claimed, const std::vector<uint8_t>& after) {
    std::vector<uint8_t> bytes(44 + data_bytes, 0x80);
    const auto header = tape_signal::wav_header({48'000, 8, 1}, static_cast<uint32_t>(claimed));
    std::copy(header.begin(), header.end(), bytes.begin());
    bytes.insert(bytes.end(), after.begin(), after.end());
    return bytes;
}

class RefusedRecordingTest : public WavAppendTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedRecordingTest, TakesNothingAndSaysWhy) {
    directory.write("tape.wav", GetParam().bytes);
    const std::string reason = tape_signal::check_appendable(file("tape.wav"));
    EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
    EXPECT_FALSE(append(file("tape.wav"), {program("NO", {1})}));
    EXPECT_EQ(directory.read("tape.wav"), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Recordings, RefusedRecordingTest,
    ::testing::Values(RefusedCase{"NoWavFile", std::vector<uint8_t>(100, 'x'), "not a WAV file"},
                      RefusedCase{"ChunkAfterTheSamples", recording_with(10, 10, {'L', 'I', 'S', 'T', 0, 0, 0, 0}),
                                  "do not end the file"},
                      RefusedCase{"CutShort", recording_with(10, 20, {}), "claims 20 bytes"}),
    CaseName());

TEST_F(WavAppendTest, MissingAndEmptyFilesTakeSamples) {
    EXPECT_EQ(tape_signal::check_appendable(file("missing.wav")), "");
    directory.write("empty.wav", std::vector<uint8_t>{});
    EXPECT_EQ(tape_signal::check_appendable(file("empty.wav")), "");
    EXPECT_NE(tape_signal::check_appendable(directory.path.string()), "");
}

TEST_F(WavAppendTest, AnAppendThatFailsPartWayLeavesTheFileAsItWas) {
    ASSERT_TRUE(append(file("tape.wav"), {program("FIRST", pattern(10))}));
    const std::vector<uint8_t> before = directory.read("tape.wav");
    for (const char* name : {"tape.wav", "new.wav"}) {
        FileSizeLimit limit(before.size() + 1000);
        EXPECT_FALSE(append(file(name), {program("SECOND", pattern(10)), program("THIRD", pattern(10))}));
    }
    EXPECT_EQ(directory.read("tape.wav"), before);
    EXPECT_TRUE(directory.read("new.wav").empty()) << "a new file stays empty";
}

}  // namespace
