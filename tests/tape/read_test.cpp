// Reading tapes: headers and data blocks in order, the tape's end, the self-rewind, mode-0 and
// mode-1 conventions, and the patch list.
#include <sys/stat.h>

#include "tape_fixture.h"

namespace {

// The positions the recorder reports through notices(): IN_MIDDLE is expected after a data read
// that leaves tape to come, AT_TOP once the tape has gone back to its start.
constexpr intptr_t AT_TOP = DataRecorder::TAPE_AT_TOP;
constexpr intptr_t IN_MIDDLE = DataRecorder::TAPE_IN_MIDDLE;

// Mode-0 header reads are compared by their first 32 bytes. count must not exceed the header's
// length, since nothing checks it.
std::vector<uint8_t> first_bytes(const TapeRecord& record, size_t count) {
    const std::vector<uint8_t> header = record.header();
    return {header.begin(), header.begin() + static_cast<std::ptrdiff_t>(count)};
}

}  // namespace

TEST_F(TapeTest, TwoRecordTapeReadsInOrderAndRewindsAfterItsLastBlock) {
    const TapeRecord first{.name = "FIRST", .load_address = 0x1200, .data = {1, 2, 3, 4}};
    const TapeRecord second{.name = "SECOND", .load_address = 0x3000, .data = {9, 8, 7}};
    write_file("two.mzt", tape_image({first, second}));
    ASSERT_TRUE(recorder.insert_read_tape(path("two.mzt")));

    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    EXPECT_EQ(monitor_header_area(), first_bytes(first, 32));
    ASSERT_EQ(recorder.tape_read_data(0, 0, 0), 1);
    EXPECT_EQ(memory_at(0x1200, 4), first.data);
    // Each call to notices() hands over only what came since the call before: the check after the
    // second record sees AT_TOP alone.
    EXPECT_EQ(notices(), std::vector<intptr_t>{IN_MIDDLE});

    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    EXPECT_EQ(monitor_header_area(), first_bytes(second, 32));
    ASSERT_EQ(recorder.tape_read_data(0, 0, 0), 1);
    EXPECT_EQ(memory_at(0x3000, 3), second.data);
    // The second record ends at 128 + 4 + 128 + 3 = 263, the file's length, so the successful data
    // read itself puts the position back to 0.
    EXPECT_EQ(recorder.read_position, 0u);
    EXPECT_EQ(notices(), std::vector<intptr_t>{AT_TOP});

    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    EXPECT_EQ(monitor_header_area(), first_bytes(first, 32));
    EXPECT_TRUE(boxes().empty());
}

struct ShortTapeCase {
    const char* name;
    std::vector<uint8_t> image;
    int whole_records;
};

class ShortTapeTest : public TapeTest, public ::testing::WithParamInterface<ShortTapeCase> {};

TEST_P(ShortTapeTest, HeaderReadWithFewerThan128BytesLeftEndsTheTape) {
    write_file("short.mzt", GetParam().image);
    ASSERT_TRUE(recorder.insert_read_tape(path("short.mzt")));
    for (int i = 0; i < GetParam().whole_records; ++i) {
        ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
        ASSERT_EQ(recorder.tape_read_data(0, 0, 0), 1);
    }
    // Drops the notices of the whole records, so the AT_TOP below can come only from the failing
    // header read.
    notices();

    EXPECT_EQ(recorder.tape_read_header(0, 0, 0), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{"End of a tape"});
    EXPECT_EQ(recorder.read_position, 0u);
    EXPECT_EQ(notices(), std::vector<intptr_t>{AT_TOP});
}

std::vector<uint8_t> record_then_stray_bytes() {
    std::vector<uint8_t> image = tape_image({TapeRecord{.data = {1, 2, 3}}});
    // The image becomes 128 + 3 + 50 = 181 bytes long. After the record the position is 131, and
    // the 50 bytes left are too few for a header.
    image.resize(image.size() + 50, 0x55);
    return image;
}

INSTANTIATE_TEST_SUITE_P(
    Tapes, ShortTapeTest,
    ::testing::Values(ShortTapeCase{"file_of_100_bytes", std::vector<uint8_t>(100, 0x55), 0},
                      ShortTapeCase{"stray_bytes_after_a_record", record_then_stray_bytes(), 1}),
    CaseName());

TEST_F(TapeTest, ZeroSizeLastRecordCopiesNothingAndRewinds) {
    write_file("tape.mzt", tape_image({TapeRecord{.data = {1, 2, 3}},
                                       TapeRecord{.name = "EMPTY", .load_address = 0x4000}}));
    memory.bytes[0x4000] = 0xEE;
    ASSERT_TRUE(recorder.insert_read_tape(path("tape.mzt")));
    for (int record = 0; record < 2; ++record) {
        ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
        ASSERT_EQ(recorder.tape_read_data(0, 0, 0), 1);
    }
    EXPECT_EQ(memory.bytes[0x4000], 0xEE);
    EXPECT_EQ(recorder.read_position, 0u);
    // The first record ends at 131 with more to come; the second adds only its header and ends at
    // 259, the file's length, hence AT_TOP.
    EXPECT_EQ(notices(), (std::vector<intptr_t>{IN_MIDDLE, AT_TOP}));
}

TEST_F(TapeTest, Mode0DataReadTakesLengthAndAddressAtTheMomentOfTheRead) {
    write_file("tape.mzt", tape_image({TapeRecord{.data = {1, 2, 3, 4, 5, 6, 7, 8}}}));
    ASSERT_TRUE(recorder.insert_read_tape(path("tape.mzt")));
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    // Overwrites the size and load address that the header read left in the monitor's area, both
    // low byte first: 8 bytes to 0x1200 become 4 bytes to 0x4000.
    ram[0x1102] = 4;
    ram[0x1103] = 0;
    ram[0x1104] = 0x00;
    ram[0x1105] = 0x40;

    ASSERT_EQ(recorder.tape_read_data(0, 0, 0), 1);
    // The fifth byte stays 0, which shows the new length was the limit; the position moves on by
    // the 4 bytes taken, not by the 8 in the tape's header.
    EXPECT_EQ(memory_at(0x4000, 5), (std::vector<uint8_t>{1, 2, 3, 4, 0}));
    EXPECT_EQ(memory_at(0x1200, 8), std::vector<uint8_t>(8, 0));
    EXPECT_EQ(recorder.read_position, 128u + 4u);
    EXPECT_EQ(notices(), std::vector<intptr_t>{IN_MIDDLE});
}

TEST_F(TapeTest, HeaderClaimingMoreDataThanTheFileHoldsEndsTheTape) {
    write_file("tape.mzt", tape_image({TapeRecord{.data = std::vector<uint8_t>(10, 0x77), .claimed_size = 1000}}));
    ASSERT_TRUE(recorder.insert_read_tape(path("tape.mzt")));
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);

    EXPECT_EQ(recorder.tape_read_data(0, 0, 0), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{"End of a tape"});
    EXPECT_EQ(recorder.read_position, 0u);
    EXPECT_EQ(notices(), std::vector<intptr_t>{AT_TOP});
    EXPECT_EQ(memory_at(0x1200, 10), std::vector<uint8_t>(10, 0));
}

TEST_F(TapeTest, ReadTapeFileGoneDuringUseFailsQuietlyAndKeepsThePosition) {
    write_file("tape.mzt", tape_image({TapeRecord{.data = {1, 2, 3}}}));
    ASSERT_TRUE(recorder.insert_read_tape(path("tape.mzt")));
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    std::filesystem::remove(path("tape.mzt"));

    // An end of tape gives a box and a rewind; a file that has gone gives neither, so the position
    // stays at 128, where the header read left it.
    EXPECT_EQ(recorder.tape_read_data(0, 0, 0), 0);
    EXPECT_EQ(recorder.tape_read_header(0, 0, 0), 0);
    EXPECT_EQ(recorder.read_position, 128u);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(notices().empty());
}

TEST_F(TapeTest, Mode1HeaderReadStoresTheHeaderThenZerosThroughTheMemoryMap) {
    const TapeRecord record{.name = "MODE1", .data = {1, 2}};
    write_file("tape.mzt", tape_image({record}));
    std::fill_n(memory.bytes.begin() + 0x5000, 256, 0xAA);
    ASSERT_TRUE(recorder.insert_read_tape(path("tape.mzt")));

    // In mode 1 the second argument is the length and the third the address. Of the 200 bytes, 128
    // come from the header and 200 - 128 = 72 are zeros; the byte at offset 200 keeps its 0xAA,
    // and the monitor's own area is not touched.
    ASSERT_EQ(recorder.tape_read_header(1, 200, 0x5000), 1);
    EXPECT_EQ(memory_at(0x5000, 128), record.header());
    EXPECT_EQ(memory_at(0x5080, 72), std::vector<uint8_t>(72, 0));
    EXPECT_EQ(memory.bytes[0x5000 + 200], 0xAA);
    EXPECT_EQ(monitor_header_area(), std::vector<uint8_t>(32, 0));
}

TEST_F(TapeTest, NoTapeInsertedAnswersFailureAndTouchesNothing) {
    // Neither 0 nor 1, so the 0 expected below proves that a failing verify still sets its output.
    int32_t matched = 7;
    EXPECT_EQ(recorder.tape_read_header(0, 0, 0), 0);
    EXPECT_EQ(recorder.tape_read_data(0, 0, 0), 0);
    EXPECT_EQ(recorder.tape_verify(matched, 0, 0, 0), 0);
    EXPECT_EQ(matched, 0);
    EXPECT_EQ(recorder.tape_write_header(0, 0, 0), 0);
    EXPECT_EQ(recorder.tape_write_data(0, 0, 0), 0);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(notices().empty());
    EXPECT_TRUE(std::filesystem::is_empty(directory));
}

TEST_F(TapeTest, VerifyComparesMemoryWithTheBlockReadLast) {
    write_file("tape.mzt", tape_image({TapeRecord{.data = {1, 2, 3, 4}}}));
    ASSERT_TRUE(recorder.insert_read_tape(path("tape.mzt")));
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    ASSERT_EQ(recorder.tape_read_data(0, 0, 0), 1);
    int32_t matched = 0;

    // The return value tells whether a comparison took place, matched what it found: after the
    // flipped bit the call still answers 1 but matched is 0.
    EXPECT_EQ(recorder.tape_verify(matched, 0, 0, 0), 1);
    EXPECT_EQ(matched, 1);

    memory.bytes[0x1203] ^= 0x01;
    EXPECT_EQ(recorder.tape_verify(matched, 0, 0, 0), 1);
    EXPECT_EQ(matched, 0);

    // Mode 1 with length 0 compares no bytes, so the changed byte at 0x1203 does not matter and
    // matched turns back to 1.
    EXPECT_EQ(recorder.tape_verify(matched, 1, 0, 0x1200), 1);
    EXPECT_EQ(matched, 1);
}

struct PatchCase {
    const char* name;
    uint16_t load_address;
    uint16_t size;
    // Entries one after another: address low byte, address high byte, count, then count bytes to
    // store there.
    std::vector<uint8_t> list;
    struct Run {
        size_t offset;
        size_t count;
        uint8_t value;
    };
    std::vector<Run> patched;
    bool marked = true;
};

class PatchListTest : public TapeTest, public ::testing::WithParamInterface<PatchCase> {};

TEST_P(PatchListTest, PatchesTheBlockBeforeItReachesMemory) {
    const PatchCase& patch = GetParam();
    TapeRecord record{.load_address = patch.load_address, .patch_list = patch.list, .patch_marked = patch.marked};
    for (uint32_t i = 0; i < patch.size; ++i) record.data.push_back(static_cast<uint8_t>(i * 7));
    write_file("tape.mzt", tape_image({record}));
    ASSERT_TRUE(recorder.insert_read_tape(path("tape.mzt")));
    ASSERT_EQ(recorder.tape_read_header(0, 0, 0), 1);
    ASSERT_EQ(recorder.tape_read_data(0, 0, 0), 1);

    std::vector<uint8_t> expected = record.data;
    for (const PatchCase::Run& run : patch.patched) std::fill_n(expected.begin() + run.offset, run.count, run.value);
    EXPECT_EQ(memory_at(patch.load_address, patch.size), expected);
    int32_t matched = 0;
    // Verify agrees with the patched memory, so the block the recorder keeps for comparing is the
    // patched one, not the bytes on the tape.
    EXPECT_EQ(recorder.tape_verify(matched, 0, 0, 0), 1);
    EXPECT_EQ(matched, 1);
}

// Adds no end mark, so that the header's end is what stops the list. count must fit in one byte.
std::vector<uint8_t> entry_of(uint16_t address, size_t count, uint8_t value) {
    std::vector<uint8_t> entry{static_cast<uint8_t>(address), static_cast<uint8_t>(address >> 8),
                               static_cast<uint8_t>(count)};
    entry.resize(3 + count, value);
    return entry;
}

using Bytes = std::vector<uint8_t>;

// The block of 8 at 0x2000 ends at 0x2007: count 1 there is applied, count 2 would reach 0x2008
// and is dropped whole. Where a bad address or length ends the list, a valid entry follows it, to
// show that reading stops instead of skipping. At the header's end, 3 + 57 = 60 bytes fit and 3 +
// 58 = 61 do not.
INSTANTIATE_TEST_SUITE_P(
    Lists, PatchListTest,
    ::testing::Values(
        PatchCase{"entry_applied", 0x2000, 8, Bytes{0x02, 0x20, 1, 0xC9, 0xFF, 0xFF}, {{2, 1, 0xC9}}},
        PatchCase{"entries_applied_in_turn_up_to_the_block_end", 0x2000, 8,
                  Bytes{0x00, 0x20, 2, 0x11, 0x22, 0x07, 0x20, 1, 0x33, 0xFF, 0xFF},
                  {{0, 1, 0x11}, {1, 1, 0x22}, {7, 1, 0x33}}},
        PatchCase{"address_FFFF_ends_the_list", 0x0000, 0xFFFF, Bytes{0xFF, 0xFF, 0, 0x05, 0x00, 1, 0x44}, {}},
        PatchCase{"address_below_load_address_ends_the_list", 0x2000, 8,
                  Bytes{0xFF, 0x1F, 1, 0x55, 0x03, 0x20, 1, 0x66}, {}},
        PatchCase{"entry_one_byte_past_the_block_ends_the_list", 0x2000, 8,
                  Bytes{0x07, 0x20, 2, 0x55, 0x66, 0x03, 0x20, 1, 0x77}, {}},
        PatchCase{"entry_ending_at_header_end_applied", 0x2000, 100, entry_of(0x2000, 57, 0x99),
                  {{0, 57, 0x99}}},
        PatchCase{"entry_past_header_end_ends_the_list", 0x2000, 100, entry_of(0x2000, 58, 0x99), {}},
        PatchCase{"list_without_PAT_mark_ignored", 0x2000, 8, Bytes{0x02, 0x20, 1, 0xC9, 0xFF, 0xFF}, {}, false}),
    CaseName());

TEST_F(TapeTest, AReadTapeReplacedByANamedPipeAnswersFailureWithoutWaiting) {
    write_file("tape.mzt", tape_image({TapeRecord{.data = {1, 2, 3}}}));
    ASSERT_TRUE(recorder.insert_read_tape(path("tape.mzt")));
    std::filesystem::remove(path("tape.mzt"));
    ASSERT_EQ(mkfifo(path("tape.mzt").c_str(), 0600), 0);

    // Opening a pipe for reading normally blocks until a writer comes, and none does here, so a
    // plain open would hang the test.
    EXPECT_EQ(recorder.tape_read_header(0, 0, 0), 0);
    EXPECT_EQ(recorder.tape_read_data(0, 0, 0), 0);
    EXPECT_TRUE(boxes().empty());
    EXPECT_TRUE(notices().empty());
}
