// Verify compares memory with the block of the most recent data transfer: the block a data read
// delivered, or the block a data write put on the save tape as the file now holds it.
#include "tape_fixture.h"

namespace {

const TapeRecord FIRST{.name = "FIRST", .load_address = 0x1200, .data = {1, 2, 3, 4}};
// Loads away from FIRST, so both blocks can stand in memory at once.
const TapeRecord SAVED{.name = "SAVED", .load_address = 0x2000, .data = {9, 8, 7}};

class VerifyTest : public TapeTest {
protected:
    // Answer and match of a mode-0 verify (the monitor's convention).
    std::pair<int32_t, int32_t> verify() {
        // Starts at -1, which is in none of the expected pairs, so a verify that left it unset
        // would fail the comparison.
        int32_t matched = -1;
        const int32_t answer = recorder.tape_verify(matched, 0, 0, 0);
        return {answer, matched};
    }
    void read_first() {
        write_file("read.mzt", tape_image({FIRST}));
        ASSERT_TRUE(recorder.insert_read_tape(path("read.mzt")));
        // The header has to be read first: in mode 0 it supplies the size and address that the
        // data read then uses.
        ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
        ASSERT_EQ(recorder.tape_read_data(0, 0, 0), 1);
    }
};

// The first number tells whether there was a block to compare with, the second whether memory
// equalled it.
const std::pair<int32_t, int32_t> MATCHES{1, 1};
const std::pair<int32_t, int32_t> DIFFERS{1, 0};
const std::pair<int32_t, int32_t> NOTHING_TO_COMPARE{0, 0};

}  // namespace

TEST_F(VerifyTest, AfterASaveComparesWithTheSavedBlockWithoutAReadTape) {
    ASSERT_TRUE(recorder.insert_save_tape(path("saved.mzt")));
    save_program(SAVED);
    EXPECT_EQ(verify(), MATCHES);
    // 0x2002 holds the last of SAVED's three bytes, so the comparison has to run to the end of the
    // block.
    memory.bytes[0x2002] ^= 0x01;
    EXPECT_EQ(verify(), DIFFERS);
}

TEST_F(VerifyTest, TheSavedBlockIsReadBackFromTheFile) {
    ASSERT_TRUE(recorder.insert_save_tape(path("saved.mzt")));
    save_program(SAVED);
    std::vector<uint8_t> file = file_bytes("saved.mzt");
    // Offset 129 is the second data byte, just past the 128-byte header.
    file[128 + 1] ^= 0x01;
    write_file("saved.mzt", file);
    EXPECT_EQ(verify(), DIFFERS) << "a block changed in the file";

    // 130 bytes leave two of the three data bytes. Verify still answers, without a match; only
    // when the file is gone is there nothing to compare.
    file.resize(128 + 2);
    write_file("saved.mzt", file);
    EXPECT_EQ(verify(), DIFFERS) << "a block cut short in the file";

    std::filesystem::remove(path("saved.mzt"));
    EXPECT_EQ(verify(), NOTHING_TO_COMPARE);
}

TEST_F(VerifyTest, HeaderReadsAndWritesInBetweenKeepTheBlock) {
    read_first();
    ASSERT_TRUE(recorder.insert_save_tape(path("saved.mzt")));
    put_program_in_machine(FIRST);
    ASSERT_EQ(recorder.tape_write_header(0, 0, 0), 1);
    EXPECT_EQ(verify(), MATCHES) << "still the block read";

    save_program(SAVED);
    // Mode 1 with length 0 delivers nothing, so SAVED's header stays in the monitor's area for the
    // mode-0 verify that follows.
    ASSERT_EQ(recorder.tape_read_header(1, 0, 0), 1);
    EXPECT_EQ(verify(), MATCHES) << "still the block saved";
}

TEST_F(VerifyTest, FailsWithNoTransferSinceTheTapeWentInAndASizeOfZeroMatchesAfterOne) {
    write_file("read.mzt", tape_image({FIRST}));
    ASSERT_TRUE(recorder.insert_read_tape(path("read.mzt")));
    int32_t matched = -1;
    // Even a size of zero fails before any transfer, and matched is set to 0 rather than left
    // alone.
    EXPECT_EQ(recorder.tape_verify(matched, 1, 0, 0x1200), 0);
    EXPECT_EQ(matched, 0);

    // No header was put in the machine and RAM is still zero, so this reads zero bytes. It
    // succeeds and counts as a transfer.
    ASSERT_EQ(recorder.tape_read_data(0, 0, 0), 1);
    EXPECT_EQ(recorder.tape_verify(matched, 1, 0, 0x1200), 1);
    EXPECT_EQ(matched, 1);
}

TEST_F(VerifyTest, AFailedDataWriteFailsTheVerify) {
    read_first();
    // The directory does not exist, but insertion accepts the path; the failure comes with the
    // write.
    ASSERT_TRUE(recorder.insert_save_tape(path("missing/saved.mzt")));
    put_program_in_machine(FIRST);
    EXPECT_EQ(recorder.tape_write_data(0, 0, 0), 0);
    // Memory still equals the block read earlier, but the failed write has replaced it as the
    // latest transfer.
    EXPECT_EQ(verify(), NOTHING_TO_COMPARE);
}

TEST_F(VerifyTest, ChangingATapeForgetsOnlyItsOwnBlock) {
    read_first();
    write_file("other.mzt", tape_image({SAVED}));
    ASSERT_TRUE(recorder.insert_read_tape(path("other.mzt")));
    EXPECT_EQ(verify(), NOTHING_TO_COMPARE) << "the block read came from the tape taken out";

    ASSERT_TRUE(recorder.insert_save_tape(path("saved.mzt")));
    save_program(SAVED);
    ASSERT_TRUE(recorder.insert_read_tape(path("other.mzt")));
    EXPECT_EQ(verify(), MATCHES) << "a new read tape leaves the saved block";
    recorder.eject_save_tape();
    EXPECT_EQ(verify(), NOTHING_TO_COMPARE);
}

TEST_F(VerifyTest, MoreBytesThanTheBlockHeldDoNotMatch) {
    read_first();
    int32_t matched = -1;
    // The block held four bytes, all equal to memory. Asking for a fifth is answered, but as a
    // mismatch.
    EXPECT_EQ(recorder.tape_verify(matched, 1, 5, 0x1200), 1);
    EXPECT_EQ(matched, 0);
}
