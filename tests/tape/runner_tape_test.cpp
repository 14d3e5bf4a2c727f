// Tapes end to end: pellanvortix-run runs monitors of our own (programs/) that call the
// monitor's tape routines, and the processor answers them from the files of --load and --save.
#include "runner_fixture.h"

namespace {

// Table cases print as their names (tape_fixture.h).
using ::PrintTo;

TEST_F(RunnerTapeTest, LoadedProgramRunsAtTheExecutionAddressOfItsHeader) {
    install_monitor("load");
    write_file("tape.mzt", tape_image({marker_record()}));

    const Outcome outcome = run({"--load", path("tape.mzt")});
    ASSERT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.marker, 0xA5);
    EXPECT_EQ(outcome.report, not_written);
    EXPECT_EQ(outcome.header_area, first_32(marker_record().header()));
    EXPECT_TRUE(outcome.boxes.empty());
}

TEST_F(RunnerTapeTest, LoadByNameSkipsToTheNextHeader) {
    install_monitor("load_second");
    const TapeRecord first{.name = "FIRST", .data = std::vector<uint8_t>(16, 0x76)};
    const TapeRecord second = marker_record("SECOND");
    write_file("tape.mzt", tape_image({first, second}));

    const Outcome outcome = run({"--load", path("tape.mzt")});
    ASSERT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.header_area, first_32(second.header())) << "the second header read got the second record";
    EXPECT_EQ(outcome.marker, 0xA5);
    EXPECT_EQ(outcome.report, not_written);
    EXPECT_TRUE(outcome.boxes.empty());
}

TEST_F(RunnerTapeTest, ALaterStageReadsTheNextRecordsDataWithoutAHeaderRead) {
    install_monitor("load_stages");
    const TapeRecord stage = {.name = "STAGE", .load_address = 0x4000, .data = {1, 2, 3, 4}};
    write_file("tape.mzt", tape_image({stage, marker_record("MARKER")}));

    const Outcome outcome = run({"--load", path("tape.mzt")});
    ASSERT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.report, not_written) << "all four steps succeeded, the verify included";
    EXPECT_EQ(outcome.marker, 0xA5);
    // The loader wrote the size and address itself; the attribute and name are still the first record's.
    ASSERT_EQ(outcome.header_area.size(), 32u);
    EXPECT_TRUE(std::equal(outcome.header_area.begin(), outcome.header_area.begin() + 18, stage.header().begin()))
        << "the later stage left the monitor's header area alone";
    EXPECT_TRUE(outcome.boxes.empty());
}

TEST_F(RunnerTapeTest, VerifyAfterASaveComparesWithTheSavedBlock) {
    install_monitor("save_verify");
    const Outcome outcome = run({"--save", path("saved.mzt")});
    ASSERT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.report, all_succeeded);
    EXPECT_TRUE(outcome.boxes.empty());
}

struct LoadFailureCase {
    const char* name;
    std::optional<std::vector<uint8_t>> tape;  // absent: no --load
    uint8_t failing_step;                      // 1: the header read, 2: the data read
    std::vector<std::string> boxes;
};

class RunnerLoadFailureTest : public RunnerTapeTest, public ::testing::WithParamInterface<LoadFailureCase> {};

TEST_P(RunnerLoadFailureTest, MonitorGetsAOneAndTheCarry) {
    install_monitor("load");
    std::vector<std::string> arguments;
    if (GetParam().tape) {
        write_file("tape.mzt", *GetParam().tape);
        arguments = {"--load", path("tape.mzt")};
    }

    const Outcome outcome = run(arguments);
    ASSERT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.report, failed_at(GetParam().failing_step));
    EXPECT_EQ(outcome.marker, 0x00);
    EXPECT_EQ(outcome.boxes, GetParam().boxes);
}

std::vector<uint8_t> cut(std::vector<uint8_t> image, size_t size) {
    image.resize(size);
    return image;
}

const std::vector<uint8_t> whole_tape = tape_image({marker_record()});

INSTANTIATE_TEST_SUITE_P(
    Tapes, RunnerLoadFailureTest,
    ::testing::Values(LoadFailureCase{"no_tape", std::nullopt, 1, {}},
                      LoadFailureCase{"empty_file", std::vector<uint8_t>{}, 1, {"Too big or zero size"}},
                      LoadFailureCase{"header_cut_short", cut(whole_tape, 100), 1, {"End of a tape"}},
                      LoadFailureCase{"data_cut_short", cut(whole_tape, whole_tape.size() - 1), 2,
                                      {"End of a tape"}}),
    CaseName());

TEST_F(RunnerTapeTest, CodeInRamAtTheHeaderRoutineRunsAndLeavesTheTapeWhereItWas) {
    install_monitor("ram_trap");
    const TapeRecord first = marker_record("FIRST");
    write_file("tape.mzt", tape_image({first, marker_record("SECOND")}));

    const Outcome outcome = run({"--load", path("tape.mzt")});
    ASSERT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.marker, 0x5A) << "the routine in RAM ran";
    EXPECT_EQ(outcome.report, all_succeeded);
    EXPECT_EQ(outcome.header_area, first_32(first.header())) << "the ROM's header read got the first record";
    EXPECT_TRUE(outcome.boxes.empty());
}

TEST_F(RunnerTapeTest, SaveWritesOneHeaderAndTheDataBlockAndASecondSaveAppends) {
    install_monitor("save");
    const std::string tape = path("saved.mzt");

    Outcome outcome = run({"--save", tape});
    ASSERT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.report, all_succeeded);
    EXPECT_EQ(file_bytes("saved.mzt"), saved_record()) << "32 header bytes, 96 zero bytes, the data";

    outcome = run({"--save", tape});
    EXPECT_EQ(outcome.report, all_succeeded);
    std::vector<uint8_t> twice = saved_record();
    const std::vector<uint8_t> once = saved_record();
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(file_bytes("saved.mzt"), twice);
    EXPECT_TRUE(outcome.boxes.empty());
}

TEST_F(RunnerTapeTest, SavedProgramLoadsAndRuns) {
    install_monitor("save");
    ASSERT_EQ(run({"--save", path("saved.mzt")}).report, all_succeeded);

    install_monitor("load");
    const Outcome outcome = run({"--load", path("saved.mzt")});
    EXPECT_EQ(outcome.report, not_written);
    EXPECT_EQ(outcome.marker, 0xA5);
}

// Past the file-size limit a write fails as on a full disk: the runner goes on, the machine is
// told, and the tape keeps its earlier record whole.
TEST_F(RunnerTapeTest, SavePastTheFileSizeLimitFailsAndTheEarlierRecordStays) {
    install_monitor("save");
    const std::vector<uint8_t> earlier = tape_image({TapeRecord{.name = "EARLIER", .data = {1, 2, 3, 4}}});
    write_file("saved.mzt", earlier);
    // Room for the next header and one byte of its data.
    const Outcome outcome =
        run({"--save", path("saved.mzt")}, {"prlimit", "--fsize=" + std::to_string(earlier.size() + 128 + 1)});
    ASSERT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.report, failed_at(2));
    EXPECT_EQ(file_bytes("saved.mzt"), earlier);
}

struct SaveFailureCase {
    const char* name;
    const char* save_tape;  // under the temporary directory; nullptr: no --save
};

class RunnerSaveFailureTest : public RunnerTapeTest, public ::testing::WithParamInterface<SaveFailureCase> {};

TEST_P(RunnerSaveFailureTest, HeaderWriteFailsAndNothingIsWritten) {
    install_monitor("save");
    std::vector<std::string> arguments;
    if (GetParam().save_tape) arguments = {"--save", path(GetParam().save_tape)};

    const Outcome outcome = run(arguments);
    ASSERT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.report, failed_at(1));
    EXPECT_TRUE(outcome.boxes.empty());
    EXPECT_FALSE(std::filesystem::exists(path("save.mzt"))) << "no tape of the Save dialog's proposal either";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
        EXPECT_NE(entry.path().extension(), ".mzt") << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(Tapes, RunnerSaveFailureTest,
                         ::testing::Values(SaveFailureCase{"no_save_tape", nullptr},
                                           SaveFailureCase{"file_in_a_missing_directory", "missing/saved.mzt"}),
                         CaseName());

}  // namespace
