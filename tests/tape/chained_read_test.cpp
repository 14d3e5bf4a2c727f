// Reading tapes of several records: on a tape whose records chain, header reads and data reads
// keep to the record boundaries; on one that does not, the tape is read byte after byte.
#include "tape_fixture.h"

namespace {

// Builds tape images from two small records, inserts them, and follows the recorder's position,
// the loaded memory, the notices and the message boxes through sequences of reads. Where the
// records chain, a read first moves to the header or data it needs, skipping whatever lies
// between, and passing the last record rewinds the tape. The records are sized so that every
// position can be worked out by hand: 132 bytes for the first and 131 for the second. The last
// test adds stray bytes, so that the same calls run straight on through the image.
constexpr intptr_t AT_TOP = DataRecorder::TAPE_AT_TOP;
constexpr intptr_t IN_MIDDLE = DataRecorder::TAPE_IN_MIDDLE;

// A header read advances 128 bytes on the tape, but these tests compare only the first 32 with the
// monitor's area.
std::vector<uint8_t> first_32(const TapeRecord& record) {
    const std::vector<uint8_t> header = record.header();
    return {header.begin(), header.begin() + 32};
}

const TapeRecord FIRST{.name = "FIRST", .load_address = 0x1200, .data = {1, 2, 3, 4}};
// Its patch list puts 0x99 at 0x1301, the second byte of its block.
const TapeRecord SECOND{.name = "SECOND", .load_address = 0x1300, .data = {5, 6, 7},
                        .patch_list = std::vector<uint8_t>{0x01, 0x13, 1, 0x99, 0xFF, 0xFF}};
const std::vector<uint8_t> SECOND_LOADED = {5, 0x99, 7};
// The first record's 128-byte header and its 4 data bytes; it has to change with the size of
// FIRST's data.
constexpr uint32_t SECOND_START = 128 + 4;

class ChainedTapeTest : public TapeTest {
protected:
    void SetUp() override {
        TapeTest::SetUp();
        write_file("two.mzt", tape_image({FIRST, SECOND}));
        ASSERT_TRUE(recorder.insert_read_tape(path("two.mzt")));
    }
};

}  // namespace

TEST_F(ChainedTapeTest, ASecondHeaderReadDeliversTheNextRecordsHeader) {
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    EXPECT_EQ(monitor_header_area(), first_32(SECOND));
    // 132 + 128 = 260, the start of the second record's data; the first record's 4 data bytes were
    // passed over.
    EXPECT_EQ(recorder.read_position, SECOND_START + 128);

    ASSERT_EQ(recorder.tape_read_data(0, 0, 0), 1);
    EXPECT_EQ(memory_at(0x1300, 3), SECOND_LOADED);
    // The 3 data bytes end the tape at 263, and reaching the end rewinds it at once.
    EXPECT_EQ(recorder.read_position, 0u);
    EXPECT_EQ(notices(), std::vector<intptr_t>{AT_TOP});
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ChainedTapeTest, AHeaderReadSkipsWhatWasLeftOfTheData) {
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    // Takes 2 of the 4 data bytes, which leaves the position inside the record.
    ASSERT_EQ(recorder.tape_read_data(1, 2, 0x5000), 1);
    EXPECT_EQ(memory_at(0x5000, 2), (std::vector<uint8_t>{1, 2}));
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    EXPECT_EQ(monitor_header_area(), first_32(SECOND));
}

TEST_F(ChainedTapeTest, AHeaderReadPastTheLastRecordEndsTheTape) {
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    EXPECT_EQ(recorder.tape_read_header(0, 0, 0), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{"End of a tape"});
    EXPECT_EQ(recorder.read_position, 0u);
    EXPECT_EQ(notices(), std::vector<intptr_t>{AT_TOP});

    // After the failed read the tape is back at its start, so the same call succeeds with the
    // first record.
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    EXPECT_EQ(monitor_header_area(), first_32(FIRST));
}

TEST_F(ChainedTapeTest, ADataReadAfterADataReadDeliversTheNextRecordsDataWithItsPatchList) {
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    ASSERT_EQ(recorder.tape_read_data(0, 0, 0), 1);
    EXPECT_EQ(notices(), std::vector<intptr_t>{IN_MIDDLE});

    ASSERT_EQ(recorder.tape_read_data(1, 3, 0x6000), 1);
    // The patch list names 0x1301, one past the record's own load address, so the patch follows
    // the data and lands at 0x6001.
    EXPECT_EQ(memory_at(0x6000, 3), SECOND_LOADED);
    EXPECT_EQ(monitor_header_area(), first_32(FIRST)) << "the skipped header is not given to the machine";
    EXPECT_EQ(recorder.read_position, 0u);
    EXPECT_EQ(notices(), std::vector<intptr_t>{AT_TOP});
}

TEST_F(ChainedTapeTest, TheFirstDataReadAfterInsertingOrRewindingSkipsTheHeader) {
    ASSERT_EQ(recorder.tape_read_data(1, 4, 0x6000), 1);
    EXPECT_EQ(memory_at(0x6000, 4), FIRST.data);
    // The read began at 0, stepped over the 128-byte header and took 4 bytes.
    EXPECT_EQ(recorder.read_position, 128u + 4u);

    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    recorder.rewind_read_tape();
    ASSERT_EQ(recorder.tape_read_data(1, 4, 0x7000), 1);
    EXPECT_EQ(memory_at(0x7000, 4), FIRST.data);
}

TEST_F(ChainedTapeTest, ADataReadPastTheLastRecordEndsTheTape) {
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    ASSERT_EQ(recorder.tape_read_data(1, 1, 0x6000), 1);
    // Throws away the notices so far, so that the check below sees only those of the failing read.
    notices();

    // Only 1 of the record's 3 bytes was taken, but a further data read looks for the next record
    // instead of the rest of this one.
    EXPECT_EQ(recorder.tape_read_data(1, 1, 0x6000), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{"End of a tape"});
    EXPECT_EQ(recorder.read_position, 0u);
    EXPECT_EQ(notices(), std::vector<intptr_t>{AT_TOP});
}

TEST_F(ChainedTapeTest, ATapeThatGrowsIsWalkedAgain) {
    write_file("two.mzt", tape_image({FIRST}));
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    // The file grows from 132 to 263 bytes under the inserted tape. Boundaries remembered from the
    // first read would put the end of the tape at 132.
    write_file("two.mzt", tape_image({FIRST, SECOND}));
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    EXPECT_EQ(monitor_header_area(), first_32(SECOND));
}

TEST_F(TapeTest, ATapeWhoseRecordsDoNotChainIsReadByteAfterByte) {
    std::vector<uint8_t> image = tape_image({FIRST, SECOND});
    // The second record ends at 263, and the 5 bytes after it are too few for another 128-byte
    // header.
    image.insert(image.end(), 5, 0xEE);  // more than the last size field accounts for
    write_file("odd.mzt", image);
    ASSERT_TRUE(recorder.insert_read_tape(path("odd.mzt")));

    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    // The second read starts right after the first header, so it delivers the 4 data bytes of
    // FIRST followed by the beginning of SECOND's header.
    EXPECT_EQ(monitor_header_area(), std::vector<uint8_t>(image.begin() + 128, image.begin() + 160));
    EXPECT_EQ(recorder.read_position, 256u);
}
