// Saving: new tapes, appending, "Rewind to top" with its question, mode-1 headers, and a save
// tape that is also the read tape.
#include "tape_fixture.h"

namespace {

constexpr intptr_t WRITTEN = DataRecorder::TAPE_WRITTEN;

// Each image is a 128-byte header plus its data: 132 bytes for FIRST, 131 for SECOND, 263 for
// both. The load addresses lie apart, so putting one program in memory leaves the other intact.
const TapeRecord FIRST{.name = "FIRST", .load_address = 0x1200, .data = {1, 2, 3, 4}};
const TapeRecord SECOND{.name = "SECOND", .load_address = 0x3000, .data = {9, 8, 7}};

}  // namespace

TEST_F(TapeTest, SavingToANewFileCreatesItAndAppendsEachProgram) {
    ASSERT_TRUE(recorder.insert_save_tape(path("new.mzt")));
    // A path with no file behind it is accepted, and the flag is 1: the next header write starts
    // the file from its top.
    EXPECT_EQ(recorder.write_from_top, 1);

    save_program(FIRST);
    EXPECT_EQ(file_bytes("new.mzt"), tape_image({FIRST}));
    save_program(SECOND);
    EXPECT_EQ(file_bytes("new.mzt"), tape_image({FIRST, SECOND}));
    // save_program makes two recorder calls, a header write and a data write, yet there is one
    // notice per program.
    EXPECT_EQ(notices(), (std::vector<intptr_t>{WRITTEN, WRITTEN}));
    EXPECT_TRUE(boxes().empty());
}

TEST_F(TapeTest, SaveTapeOnAFileHoldingDataAppends) {
    write_file("old.mzt", tape_image({FIRST}));
    ASSERT_TRUE(recorder.insert_save_tape(path("old.mzt")));
    // The file already holds 132 bytes, so the flag is 0 and the next header goes after them.
    EXPECT_EQ(recorder.write_from_top, 0);

    save_program(SECOND);
    EXPECT_EQ(file_bytes("old.mzt"), tape_image({FIRST, SECOND}));
}

TEST_F(TapeTest, FromTopNeverEmptiesAFileThatGainedDataWithoutBeingAsked) {
    // The file is still missing here, so write_from_top is 1 when the data turns up behind the
    // recorder's back. The flag alone must not empty the file at the next header; the 132 bytes
    // stay and SECOND follows them.
    ASSERT_TRUE(recorder.insert_save_tape(path("tape.mzt")));
    write_file("tape.mzt", tape_image({FIRST}));

    save_program(SECOND);
    EXPECT_EQ(file_bytes("tape.mzt"), tape_image({FIRST, SECOND}));
}

// Save "Rewind to top", once the user agreed where the tape holds data: the file is emptied by
// the next header, not before.
TEST_F(TapeTest, RewindEmptiesTheFileAtTheNextHeaderAndNotBefore) {
    for (const bool holds_data : {true, false}) {
        SCOPED_TRACE(holds_data ? "a tape with data" : "an empty tape");
        write_file("tape.mzt", holds_data ? tape_image({FIRST}) : std::vector<uint8_t>{});
        ASSERT_TRUE(recorder.insert_save_tape(path("tape.mzt")));
        recorder.forward_save_tape();
        EXPECT_EQ(recorder.save_tape_holds_data(), holds_data);

        recorder.rewind_save_tape();
        EXPECT_EQ(recorder.write_from_top, 1);
        EXPECT_EQ(file_bytes("tape.mzt"), holds_data ? tape_image({FIRST}) : std::vector<uint8_t>{});
        save_program(SECOND);
        EXPECT_EQ(file_bytes("tape.mzt"), tape_image({SECOND}));
        EXPECT_EQ(recorder.write_from_top, 0);
        EXPECT_TRUE(boxes().empty());
    }
}

TEST_F(TapeTest, Mode1HeaderWriteTakesRawRamAndKeepsBufferBytesPastAShortLength) {
    ASSERT_TRUE(recorder.insert_save_tape(path("tape.mzt")));
    put_program_in_machine(FIRST);
    ASSERT_EQ(recorder.tape_write_header(0, 0, 0), 1);
    // The same address holds different letters in raw RAM and in the memory map, so the bytes in
    // the file tell which of the two was read.
    std::copy_n("ABCD", 4, ram.begin() + 0x6000);
    std::copy_n("wxyz", 4, memory.bytes.begin() + 0x6000);
    for (uint32_t i = 0; i < 40; ++i) ram[0x7000 + i] = static_cast<uint8_t>(0x80 + i);

    ASSERT_EQ(recorder.tape_write_header(1, 4, 0x6000), 1);
    ASSERT_EQ(recorder.tape_write_header(1, 40, 0x7000), 1);

    const std::vector<uint8_t> file = file_bytes("tape.mzt");
    // Three headers follow one another with no data between them, and all stay while the recorder
    // lives: mode 0 at offset 0, the short one at 128, the long one at 256.
    ASSERT_EQ(file.size(), 3u * 128u);
    // Only four bytes were supplied, so the other 124 are those the preceding mode-0 write left in
    // the buffer.
    std::vector<uint8_t> short_header = FIRST.header();
    std::copy_n("ABCD", 4, short_header.begin());
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 128, file.begin() + 256), short_header);
    // The 40 bytes cover all of FIRST's header fields, which end at offset 0x17, so the buffer
    // behind them is already zero.
    std::vector<uint8_t> long_header(128, 0);
    std::copy_n(ram.begin() + 0x7000, 40, long_header.begin());
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 256, file.end()), long_header);
}

TEST_F(TapeTest, ReadTapeThatIsAlsoTheSaveTapeIsReadToItsNewEnd) {
    ASSERT_TRUE(recorder.insert_save_tape(path("both.mzt")));
    save_program(FIRST);
    ASSERT_TRUE(recorder.insert_read_tape(path("both.mzt")));
    // Length 0 delivers no header bytes but still moves the read position to 128, where FIRST's
    // data starts.
    ASSERT_EQ(recorder.tape_read_header(1, 0, 0), 1);

    save_program(SECOND);
    // Drops the codes posted so far, the save's among them, so that the next check sees the data
    // read alone.
    notices();
    ASSERT_EQ(recorder.tape_read_data(1, 4, 0x1200), 1);
    // The position is now 132, which was the end when the tape went in. The file has since grown
    // to 263 bytes, so the tape counts as being in its middle; a size remembered from insertion
    // would give the wrong notice.
    EXPECT_EQ(notices(), std::vector<intptr_t>{DataRecorder::TAPE_IN_MIDDLE});
    ASSERT_EQ(recorder.tape_read_header(1, 128, 0x8000), 1);
    EXPECT_EQ(memory_at(0x8000, 128), SECOND.header());
    ASSERT_EQ(recorder.tape_read_data(1, 3, 0x8100), 1);
    EXPECT_EQ(memory_at(0x8100, 3), SECOND.data);
    // The last three bytes bring the position to 263, the new end. This is the only code since the
    // previous check, so the header read posted none.
    EXPECT_EQ(notices(), std::vector<intptr_t>{DataRecorder::TAPE_AT_TOP});
}

struct RunEndCase {
    const char* name;
    TapeRecord last;   // the record being saved when the run ends
    bool data_written;  // whether its data block got written before the end
    bool last_stays;    // whether it is on the tape afterwards
};

class RunEndDuringASaveTest : public TapeTest, public ::testing::WithParamInterface<RunEndCase> {};

// A run may end between a header and its data (the window closed, the display gone): the
// recorder going takes back a header whose data never followed, and only such a header.
TEST_P(RunEndDuringASaveTest, LeavesOnlyWholeRecords) {
    const RunEndCase& end = GetParam();
    write_file("tape.mzt", tape_image({FIRST}));
    {
        // A recorder of its own in an inner block, so that its destructor has run before the file
        // is examined. It shares the fixture's memory and RAM, which is why put_program_in_machine
        // serves it too.
        DataRecorder ending{memory, ram.data()};
        ASSERT_TRUE(ending.insert_save_tape(path("tape.mzt")));
        put_program_in_machine(end.last);
        ASSERT_EQ(ending.tape_write_header(0, 0, 0), 1);
        if (end.data_written) {
            ASSERT_EQ(ending.tape_write_data(0, 0, 0), 1);
        }
    }
    // SECOND's lone header takes the file from 132 to 260 bytes and is cut back to 132. The empty
    // record keeps its 260, and SECOND with its data keeps 263.
    EXPECT_EQ(file_bytes("tape.mzt"), end.last_stays ? tape_image({FIRST, end.last}) : tape_image({FIRST}));
}

// EMPTY has no data, so its header states a size of 0 and no data block is due after it.
INSTANTIATE_TEST_SUITE_P(
    Records, RunEndDuringASaveTest,
    ::testing::Values(RunEndCase{"HeaderWithoutItsDataIsTakenBack", SECOND, false, false},
                      RunEndCase{"HeaderOfAnEmptyBlockIsAWholeRecord", TapeRecord{.name = "EMPTY"}, false, true},
                      RunEndCase{"RecordWithItsDataStays", SECOND, true, true}),
    CaseName());

TEST_F(TapeTest, RunEndAfterTheTapeChangedUnderTheHeaderLeavesTheFileAlone) {
    write_file("tape.mzt", tape_image({FIRST}));
    {
        DataRecorder ending{memory, ram.data()};
        ASSERT_TRUE(ending.insert_save_tape(path("tape.mzt")));
        put_program_in_machine(SECOND);
        ASSERT_EQ(ending.tape_write_header(0, 0, 0), 1);
        // Something else wrote to the file meanwhile: what stands after the header is not ours
        // to cut.
        std::ofstream(path("tape.mzt"), std::ios::binary | std::ios::app) << "more";
    }
    // The header ends at 260 and the four foreign bytes bring the file to 264. Cutting back to 132
    // would destroy them, so the header without data stays too.
    EXPECT_EQ(file_bytes("tape.mzt").size(), tape_image({FIRST}).size() + 128 + 4);
}
