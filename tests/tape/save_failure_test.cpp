// Saves that fail: the machine is told, and the records already on the tape stay whole.
#include <sys/stat.h>

#include "tape/tape_files.h"
#include "tape_fixture.h"
#include "tests/support/file_faults.h"

namespace {

// On tape EARLIER takes 128 + 5 = 133 bytes and PROGRAM 128 + 64 = 192; the rooms in the cases
// below are chosen around these sizes.
const TapeRecord EARLIER{.name = "EARLIER", .data = {1, 2, 3, 4, 5}};
const TapeRecord PROGRAM{.name = "PROGRAM", .load_address = 0x3000, .data = std::vector<uint8_t>(64, 0x42)};

}  // namespace

struct UnwritableCase {
    const char* name;
    // A function, since the temporary directory is known only while the test runs; it may also
    // create what the path needs, such as a file or a pipe.
    std::function<std::string(const std::filesystem::path& directory)> path;
};

class UnwritableSaveTapeTest : public TapeTest, public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableSaveTapeTest, WritesAnswerFailure) {
    const std::string tape = GetParam().path(directory);
    // Inserting succeeds although the path cannot be written; the failure shows only at the header
    // write, without box or notice.
    ASSERT_TRUE(recorder.insert_save_tape(tape));
    put_program_in_machine(PROGRAM);

    EXPECT_EQ(recorder.tape_write_header(0, 0, 0), 0);
    EXPECT_EQ(recorder.write_from_top, 0);
    EXPECT_EQ(recorder.tape_write_data(0, 0, 0), 0);
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, UnwritableSaveTapeTest,
    ::testing::Values(UnwritableCase{"parent_is_a_regular_file",
                                     [](const std::filesystem::path& directory) {
                                         // The temporary stream creates an empty file and closes
                                         // it at once, so the next path goes through something
                                         // that is not a directory.
                                         std::ofstream{directory / "file"};
                                         return (directory / "file" / "tape.mzt").string();
                                     }},
                      UnwritableCase{"in_a_missing_directory",
                                     [](const std::filesystem::path& directory) {
                                         return (directory / "missing" / "tape.mzt").string();
                                     }}),
    CaseName());

class SpecialSaveTapeTest : public TapeTest, public ::testing::WithParamInterface<UnwritableCase> {};

// Writing a pipe would wait for a reader forever, and a device may be a disk: neither is a tape.
TEST_P(SpecialSaveTapeTest, IsRefusedWhenInserted) {
    const std::string tape = GetParam().path(directory);
    EXPECT_FALSE(recorder.insert_save_tape(tape));
    EXPECT_EQ(boxes(), std::vector<std::string>{"Too big or zero size"});
    EXPECT_FALSE(recorder.save_tape_inserted);
    put_program_in_machine(PROGRAM);
    EXPECT_EQ(recorder.tape_write_header(0, 0, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, SpecialSaveTapeTest,
    ::testing::Values(UnwritableCase{"directory", [](const std::filesystem::path& directory) { return directory.string(); }},
                      UnwritableCase{"device", [](const std::filesystem::path&) { return std::string("/dev/full"); }},
                      UnwritableCase{"named_pipe",
                                     [](const std::filesystem::path& directory) {
                                         const std::string pipe = (directory / "pipe.mzt").string();
                                         EXPECT_EQ(mkfifo(pipe.c_str(), 0600), 0);
                                         return pipe;
                                     }}),
    CaseName());

TEST_F(TapeTest, AFailedDataWriteAfterAnotherTapeWasInsertedCutsNothingOfIt) {
    // The header written to the first tape is not this tape's: its last 128 bytes stay.
    ASSERT_TRUE(recorder.insert_save_tape(path("first.mzt")));
    put_program_in_machine(PROGRAM);
    ASSERT_EQ(recorder.tape_write_header(0, 0, 0), 1);
    recorder.eject_save_tape();
    write_file("first.mzt", tape_image({TapeRecord{.name = "OTHER", .data = {}}}));
    ASSERT_TRUE(recorder.insert_save_tape(path("first.mzt")));
    {
        FileSizeLimit limit(128);  // exactly the other tape: the data cannot follow
        EXPECT_EQ(recorder.tape_write_data(0, 0, 0), 0);
    }
    EXPECT_EQ(file_bytes("first.mzt"), tape_image({TapeRecord{.name = "OTHER", .data = {}}}));
}

struct ShortWriteCase {
    const char* name;
    uint64_t room;  // bytes the file may still grow by
    bool header_written;
    bool data_written;
};

class ShortSaveWriteTest : public TapeTest, public ::testing::WithParamInterface<ShortWriteCase> {};

TEST_P(ShortSaveWriteTest, FailedAppendLeavesTheEarlierRecordsWhole) {
    const ShortWriteCase& write = GetParam();
    write_file("tape.mzt", tape_image({EARLIER}));
    ASSERT_TRUE(recorder.insert_save_tape(path("tape.mzt")));
    put_program_in_machine(PROGRAM);
    int32_t header_answer = 0;
    int32_t data_answer = 0;
    // Starts at 1 because the further write is tried only after the data went in; 1 afterwards
    // means not tried, 0 tried and failed.
    int32_t extra_data_answer = 1;
    {
        FileSizeLimit limit(tape_image({EARLIER}).size() + write.room);
        header_answer = recorder.tape_write_header(0, 0, 0);
        data_answer = recorder.tape_write_data(0, 0, 0);
        if (data_answer) extra_data_answer = recorder.tape_write_data(1, 32, 0x3000);
    }

    EXPECT_EQ(header_answer, write.header_written ? 1 : 0);
    EXPECT_EQ(data_answer, write.data_written ? 1 : 0);
    EXPECT_EQ(extra_data_answer, write.data_written ? 0 : 1);
    const bool program_kept = write.header_written && write.data_written;
    // A record stays only as a whole: with room 138 the header fits and 10 of the 64 data bytes
    // could, yet the file goes back to 133 bytes.
    EXPECT_EQ(file_bytes("tape.mzt"), program_kept ? tape_image({EARLIER, PROGRAM}) : tape_image({EARLIER}));
}

// The same room, left below the largest size a tape may have: the tape is the earlier record
// and then a hole up to that room, so nothing large is written.
TEST_P(ShortSaveWriteTest, NoWriteTakesTheTapePastTheLargestSize) {
    const ShortWriteCase& write = GetParam();
    write_file("tape.mzt", tape_image({EARLIER}));
    // No FileSizeLimit here: the recorder itself has to refuse. Growing the file this way fills
    // the gap with zeros.
    const uint64_t size = LARGEST_TAPE_SIZE - write.room;
    std::filesystem::resize_file(path("tape.mzt"), size);
    ASSERT_TRUE(recorder.insert_save_tape(path("tape.mzt")));
    put_program_in_machine(PROGRAM);

    EXPECT_EQ(recorder.tape_write_header(0, 0, 0), write.header_written ? 1 : 0);
    const int32_t data_answer = recorder.tape_write_data(0, 0, 0);
    EXPECT_EQ(data_answer, write.data_written ? 1 : 0);
    if (data_answer) {
        EXPECT_EQ(recorder.tape_write_data(1, 32, 0x3000), 0);
    }

    const bool program_kept = write.header_written && write.data_written;
    EXPECT_EQ(std::filesystem::file_size(path("tape.mzt")), size + (program_kept ? 128 + 64 : 0));
    std::vector<uint8_t> start(tape_image({EARLIER}).size());
    std::ifstream(path("tape.mzt"), std::ios::binary).read(reinterpret_cast<char*>(start.data()), start.size());
    EXPECT_EQ(start, tape_image({EARLIER}));
}

// Room 50 is less than a 128-byte header. Room 138 takes the header but not the 64 data bytes.
// Room 197 takes the 192-byte record and leaves 5, too few for the further 32.
INSTANTIATE_TEST_SUITE_P(
    Room, ShortSaveWriteTest,
    ::testing::Values(ShortWriteCase{"header_cut_short", 50, false, false},
                      ShortWriteCase{"data_cut_short_takes_its_header_too", 128 + 10, true, false},
                      ShortWriteCase{"further_data_cut_short_keeps_the_finished_record", 128 + 64 + 5, true, true}),
    CaseName());
