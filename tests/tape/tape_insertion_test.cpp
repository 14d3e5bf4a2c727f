// The tapes going in and out: inserting a file, refusals and ejecting.
#include "tape_fixture.h"

namespace {

constexpr uint64_t TWO_GIB = uint64_t{1} << 31;

}  // namespace

struct RefusedTapeCase {
    const char* name;
    std::function<void(const std::filesystem::path& file)> make;
};

class RefusedReadTapeTest : public TapeTest, public ::testing::WithParamInterface<RefusedTapeCase> {};

TEST_P(RefusedReadTapeTest, LoadOfAnUnusableFileSaysSoAndLeavesNoTape) {
    write_file("good.mzt", tape_image({TapeRecord{.data = {1}}}));
    ASSERT_TRUE(recorder.insert_read_tape(path("good.mzt")));
    GetParam().make(path("bad.mzt"));

    EXPECT_FALSE(recorder.insert_read_tape(path("bad.mzt")));
    EXPECT_EQ(boxes(), std::vector<std::string>{"Too big or zero size"});
    EXPECT_FALSE(recorder.read_tape_inserted);
    EXPECT_EQ(recorder.read_tape_path, "");
    EXPECT_EQ(recorder.read_tape_dir, "");
    EXPECT_EQ(recorder.read_tape_size, 0u);
    EXPECT_EQ(recorder.tape_read_header(0, 0, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedReadTapeTest,
    ::testing::Values(RefusedTapeCase{"missing", [](const std::filesystem::path&) {}},
                      RefusedTapeCase{"empty", [](const std::filesystem::path& file) { std::ofstream{file}; }},
                      RefusedTapeCase{"directory",
                                      [](const std::filesystem::path& file) { std::filesystem::create_directory(file); }},
                      RefusedTapeCase{"two_GiB",
                                      [](const std::filesystem::path& file) {
                                          std::ofstream{file};
                                          std::filesystem::resize_file(file, TWO_GIB);
                                      }}),
    CaseName());

TEST_F(TapeTest, TapesJustUnderTwoGiBAreAccepted) {
    write_file("big.mzt", {});
    std::filesystem::resize_file(path("big.mzt"), TWO_GIB - 1);

    EXPECT_TRUE(recorder.insert_read_tape(path("big.mzt")));
    EXPECT_EQ(recorder.read_tape_size, TWO_GIB - 1);
    EXPECT_TRUE(recorder.insert_save_tape(path("big.mzt")));
    EXPECT_EQ(recorder.write_from_top, 0);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(TapeTest, SaveTapeOfTwoGiBIsRefusedAndDropped) {
    write_file("huge.mzt", {});
    std::filesystem::resize_file(path("huge.mzt"), TWO_GIB);
    recorder.save_tape_dir = directory.string() + "/";

    EXPECT_FALSE(recorder.insert_save_tape(path("huge.mzt")));
    EXPECT_EQ(boxes(), std::vector<std::string>{"Too big or zero size"});
    EXPECT_FALSE(recorder.save_tape_inserted);
    EXPECT_EQ(recorder.save_tape_path, "");
    EXPECT_EQ(recorder.save_tape_dir, "");
    EXPECT_EQ(recorder.write_from_top, 1);
    EXPECT_EQ(recorder.tape_write_header(0, 0, 0), 0);
    EXPECT_EQ(std::filesystem::file_size(path("huge.mzt")), TWO_GIB);
}

TEST_F(TapeTest, EjectDropsBothTapesAndTheirNames) {
    write_file("tape.mzt", tape_image({TapeRecord{.data = {1}}}));
    ASSERT_TRUE(recorder.insert_read_tape(path("tape.mzt")));
    ASSERT_TRUE(recorder.insert_save_tape(path("tape.mzt")));
    recorder.read_tape_dir = recorder.save_tape_dir = directory.string() + "/";

    recorder.eject_read_tape();
    recorder.eject_save_tape();
    EXPECT_FALSE(recorder.read_tape_inserted);
    EXPECT_FALSE(recorder.save_tape_inserted);
    EXPECT_EQ(recorder.read_tape_path + recorder.read_tape_dir + recorder.save_tape_path + recorder.save_tape_dir, "");
    EXPECT_EQ(recorder.read_tape_size, 0u);
    EXPECT_EQ(recorder.write_from_top, 1);
    EXPECT_EQ(file_bytes("tape.mzt"), tape_image({TapeRecord{.data = {1}}}));
}
