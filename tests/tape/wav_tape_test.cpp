// WAV recordings as the recorder's tapes: a recording read is decoded as it goes in and read by
// the routines as its records' image; a recording saved to takes each block as its signal, which
// reads back as the records saved, and keeps its records whole as an image does.
#include "tape/signal/tape_signal_decoder.h"
#include "tape_fixture.h"
#include "tests/support/file_faults.h"

namespace {

const TapeRecord FIRST{.name = "FIRST", .load_address = 0x1200, .data = {1, 2, 3, 4}};
const TapeRecord SECOND{.name = "SECOND", .load_address = 0x3000, .data = {9, 8, 7}};

class WavTapeTest : public TapeTest {
protected:
    // The records a recording holds, or why it holds none.
    std::vector<tape_signal::TapeRecord> records_in(const std::string& name) const {
        const tape_signal::DecodedRecording recording = tape_signal::decode_wav_file(path(name));
        std::string error;
        const auto records = tape_signal::records_of(recording.blocks, error);
        EXPECT_TRUE(records) << recording.summary.error << error;
        return records.value_or(std::vector<tape_signal::TapeRecord>{});
    }
};

TEST_F(WavTapeTest, ARecordingReadsAsTheImageOfItsRecords) {
    // The second stage of a program in stages: a data block without a header of its own.
    write_recording("tape.wav", {signal_record(FIRST), tape_signal::TapeRecord{std::nullopt, {5, 6}}});
    ASSERT_TRUE(recorder.insert_read_tape(path("tape.wav")));
    EXPECT_EQ(recorder.read_tape_size, 128u + 4 + 128 + 2) << "the image, with a header made up for the stage";

    EXPECT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    const std::vector<uint8_t> header = FIRST.header();
    EXPECT_EQ(monitor_header_area(), std::vector<uint8_t>(header.begin(), header.begin() + 32));
    EXPECT_EQ(recorder.tape_read_data(1, 4, 0x1200), 1);
    EXPECT_EQ(memory_at(0x1200, 4), FIRST.data);
    EXPECT_EQ(recorder.tape_read_data(1, 2, 0x4000), 1) << "the stage, by a data read alone";
    EXPECT_EQ(memory_at(0x4000, 2), (std::vector<uint8_t>{5, 6}));
    EXPECT_TRUE(boxes().empty());
}

struct UnreadableCase {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
};

class UnreadableRecordingTest : public WavTapeTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableRecordingTest, IsRefusedWithTheReason) {
    write_file("tape.wav", GetParam().bytes);
    EXPECT_FALSE(recorder.insert_read_tape(path("tape.wav")));
    EXPECT_FALSE(recorder.read_tape_inserted);
    const std::vector<std::string> shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(GetParam().reason), std::string::npos) << shown[0];
}

std::vector<uint8_t> silent_recording() {
    std::vector<uint8_t> bytes(44 + 48'000, 0x80);
    const auto header = tape_signal::wav_header({48'000, 8, 1}, 48'000);
    std::copy(header.begin(), header.end(), bytes.begin());
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Recordings, UnreadableRecordingTest,
                         ::testing::Values(UnreadableCase{"NoWavFile", std::vector<uint8_t>(64, 'x'), "not a WAV file"},
                                           UnreadableCase{"Silence", silent_recording(), "no tape signal found"},
                                           UnreadableCase{"Empty", {}, "Too big or zero size"}),
                         CaseName());

TEST_F(WavTapeTest, SavesToARecordingReadBackAsTheRecordsAndVerify) {
    ASSERT_TRUE(recorder.insert_save_tape(path("saved.wav")));
    save_program(FIRST);
    int32_t matched = 0;
    EXPECT_EQ(recorder.tape_verify(matched, 0, 0, 0), 1);
    EXPECT_EQ(matched, 1);
    save_program(SECOND);
    EXPECT_EQ(records_in("saved.wav"), (std::vector<tape_signal::TapeRecord>{signal_record(FIRST), signal_record(SECOND)}));
    EXPECT_EQ(notices(), (std::vector<intptr_t>{DataRecorder::TAPE_WRITTEN, DataRecorder::TAPE_WRITTEN}));

    // Rewound, the next header starts it anew.
    recorder.rewind_save_tape();
    save_program(SECOND);
    EXPECT_EQ(records_in("saved.wav"), (std::vector<tape_signal::TapeRecord>{signal_record(SECOND)}));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(WavTapeTest, AHeaderWithoutItsDataIsTakenBackAndAFailedDataWriteTakesItsHeader) {
    ASSERT_TRUE(recorder.insert_save_tape(path("saved.wav")));
    save_program(FIRST);
    const std::vector<uint8_t> one_record = file_bytes("saved.wav");

    put_program_in_machine(SECOND);
    EXPECT_EQ(recorder.tape_write_header(0, 0, 0), 1);
    EXPECT_GT(file_bytes("saved.wav").size(), one_record.size());
    recorder.take_back_unfinished_record();
    EXPECT_EQ(file_bytes("saved.wav"), one_record);

    EXPECT_EQ(recorder.tape_write_header(0, 0, 0), 1);
    {
        FileSizeLimit limit(file_bytes("saved.wav").size() + 1000);
        EXPECT_EQ(recorder.tape_write_data(0, 0, 0), 0);
    }
    EXPECT_EQ(file_bytes("saved.wav"), one_record);
    int32_t matched = 0;
    EXPECT_EQ(recorder.tape_verify(matched, 0, 0, 0), 0) << "nothing to compare with";
}

TEST_F(WavTapeTest, ASaveRecordingThatCannotTakeSamplesIsRefused) {
    write_file("other.wav", std::vector<uint8_t>(100, 'x'));
    EXPECT_FALSE(recorder.insert_save_tape(path("other.wav")));
    EXPECT_FALSE(recorder.save_tape_inserted);
    const std::vector<std::string> shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("not a WAV file"), std::string::npos) << shown[0];
    EXPECT_EQ(file_bytes("other.wav"), std::vector<uint8_t>(100, 'x'));
}

}  // namespace
