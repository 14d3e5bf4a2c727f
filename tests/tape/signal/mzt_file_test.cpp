// MZT images read record by record: the faults of an image that does not hold whole records,
// the made-up header of a data block without one, and patch lists applied as the recorder does.
#include <gtest/gtest.h>

#include <ostream>

#include "tape/signal/mzt_file.h"
#include "tests/support/case_name.h"
#include "tests/support/temporary_directory.h"
#include "tests/tape/signal/tape_builder.h"

namespace {

using namespace tape_test;

struct FaultCase {
    const char* name;
    std::vector<uint8_t> image;
    size_t whole_records;
    std::string fault;  // after the file's name
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<uint8_t> cut(const std::vector<uint8_t>& bytes, size_t drop) {
    return {bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(drop)};
}

const std::vector<uint8_t> two_records = mzt_image({program("FIRST", pattern(10)), program("SECOND", pattern(4'096))});

class MztFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(MztFault, ReadsTheWholeRecordsThenSaysWhatIsWrongAndWhere) {
    TemporaryDirectory directory;
    directory.write("tape.mzt", GetParam().image);
    tape_signal::MztReader reader(directory.file("tape.mzt"));
    size_t count = 0;
    for (TapeRecord record; reader.next(record);) ++count;
    EXPECT_EQ(count, GetParam().whole_records);
    EXPECT_EQ(reader.error(), directory.file("tape.mzt") + GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(
    Images, MztFault,
    ::testing::Values(FaultCase{"Empty", {}, 0, " is empty"},
                      FaultCase{"HeaderCutShort", cut(two_records, 4'096 + 28), 1,
                                ": the last 100 bytes (from offset 138) are too few for a record's 128-byte header"},
                      FaultCase{"DataCutShort", cut(two_records, 1), 1,
                                ": record 2 (at offset 138) has 4,096 bytes of data, but only 4,095 follow"}),
    CaseName());

TEST(MztImage, ADataBlockWithoutAHeaderComesBackWithoutOne) {
    TemporaryDirectory directory;
    const std::vector<TapeRecord> records{program("MAIN", pattern(5)), data_only(pattern(7))};
    directory.write("tape.mzt", mzt_image(records));
    tape_signal::MztReader reader(directory.file("tape.mzt"));
    std::vector<TapeRecord> read;
    for (TapeRecord record; reader.next(record);) read.push_back(record);
    EXPECT_EQ(read, records);
    EXPECT_EQ(reader.error(), "");
}

TEST(MztImage, PatchListIsAppliedToTheData) {
    TapeRecord record = program("PATCHED", std::vector<uint8_t>(16, 0xEE));
    const std::vector<uint8_t> list{0x02, 0x12, 2, 0xAB, 0xCD, 0x0F, 0x12, 1, 0x55, 0xFF, 0xFF};
    std::copy_n("PAT:", 4, record.header->begin() + 0x40);
    std::copy(list.begin(), list.end(), record.header->begin() + 0x44);
    tape_signal::apply_patch_list(record);
    std::vector<uint8_t> expected(16, 0xEE);
    expected[2] = 0xAB;
    expected[3] = 0xCD;
    expected[15] = 0x55;
    EXPECT_EQ(record.data, expected);
}

}  // namespace
