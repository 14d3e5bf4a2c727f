// The cassette signal end to end: pellanvortix-run runs monitors of our own (programs/) with a
// loader and a saver of their own on port C (signal_routines.inc), over MZT and WAV tapes alike,
// and over the monitor's instant routines with WAV tapes.
#include "runner_fixture.h"
#include "tape/signal/mzt_file.h"

namespace {

// Table cases print as their names (tape_fixture.h).
using ::PrintTo;

// A record's header block and data block last some 19 seconds: 1,300 frames.
constexpr int SIGNAL_FRAMES = 1300;
constexpr Report no_motor{1, 0x45, 0x01};

struct KindCase {
    const char* name;
    const char* extension;
};

const auto both_kinds = ::testing::Values(KindCase{"Mzt", ".mzt"}, KindCase{"Wav", ".wav"});

class RunnerSignalTest : public RunnerTapeTest, public ::testing::WithParamInterface<KindCase> {
protected:
    std::string tape_name(const char* base) const { return std::string(base) + GetParam().extension; }

    // The records as an image or as a recording; a record without a header stands under the
    // made-up header in an image.
    void write_tape(const std::string& name, const std::vector<tape_signal::TapeRecord>& records) const {
        if (std::string(GetParam().extension) == ".wav") return write_recording(name, records);
        std::vector<uint8_t> image;
        for (const tape_signal::TapeRecord& record : records) {
            const tape_signal::RecordHeader header = tape_signal::image_header(record);
            image.insert(image.end(), header.begin(), header.end());
            image.insert(image.end(), record.data.begin(), record.data.end());
        }
        write_file(name, image);
    }

    std::string tape_info(const std::string& name) const {
        return run_program(TAPE_TOOL_PATH, {"info", path(name)}, path("info.txt"), path("info-errors.txt")).out;
    }
};

TEST_P(RunnerSignalTest, ALoaderOfItsOwnReadsARecordFromTheSignal) {
    install_monitor("signal_load");
    write_tape(tape_name("tape"), {signal_record(marker_record())});

    const Outcome outcome = run({"--load", path(tape_name("tape"))}, {}, SIGNAL_FRAMES);
    ASSERT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.report, not_written);
    EXPECT_EQ(outcome.marker, 0xA5);
    EXPECT_EQ(outcome.header_area, first_32(marker_record().header()));
    EXPECT_TRUE(outcome.boxes.empty());
}

TEST_P(RunnerSignalTest, AProgramInStagesGetsItsSecondStageFromWhereTheMonitorLeftTheTape) {
    install_monitor("signal_stages");
    const TapeRecord stage{.name = "STAGE", .load_address = 0x4000, .data = {1, 2, 3, 4}};
    write_tape(tape_name("tape"), {signal_record(stage), tape_signal::TapeRecord{std::nullopt, marker_record().data}});

    const Outcome outcome =
        run({"--load", path(tape_name("tape")), "--dump", "4000:4:" + path("stage.bin")}, {}, SIGNAL_FRAMES);
    ASSERT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.report, not_written);
    EXPECT_EQ(file_bytes("stage.bin"), stage.data) << "the first stage, through the monitor";
    EXPECT_EQ(outcome.marker, 0xA5) << "the second, through the signal";
    EXPECT_TRUE(outcome.boxes.empty());
}

TEST_P(RunnerSignalTest, ASaverOfItsOwnWritesARecordThatReadsBack) {
    install_monitor("signal_save");
    const Outcome outcome = run({"--save", path(tape_name("saved"))}, {}, SIGNAL_FRAMES);
    ASSERT_EQ(outcome.exit_code, 0);
    EXPECT_EQ(outcome.report, all_succeeded);
    EXPECT_TRUE(outcome.boxes.empty());
    const std::string info = tape_info(tape_name("saved"));
    EXPECT_NE(info.find("record 1: \"SIGNAL\" attribute 01, 9 bytes, load 1200, exec 1203\n"), std::string::npos) << info;
    EXPECT_TRUE(info.ends_with("\n1 record\n")) << info;

    // Loaded back through the monitor's routines, it runs.
    install_monitor("load");
    EXPECT_EQ(run({"--load", path(tape_name("saved"))}).marker, 0xA5);
}

TEST_P(RunnerSignalTest, TheMonitorsRoutinesSaveAndLoadTheTape) {
    install_monitor("save");
    ASSERT_EQ(run({"--save", path(tape_name("saved"))}).report, all_succeeded);
    ASSERT_EQ(run({"--save", path(tape_name("saved"))}).report, all_succeeded) << "appended";
    const std::string info = tape_info(tape_name("saved"));
    EXPECT_NE(info.find("record 2: \"SAVED\" attribute 01, 9 bytes, load 1200, exec 1203\n"), std::string::npos) << info;
    EXPECT_TRUE(info.ends_with("\n2 records\n")) << info;

    install_monitor("load");
    const Outcome outcome = run({"--load", path(tape_name("saved"))});
    EXPECT_EQ(outcome.report, not_written);
    EXPECT_EQ(outcome.marker, 0xA5);
}

// The save tape takes the signal only while the motor runs with no read tape in, and only where
// the level changes: a program that only reads adds nothing.
TEST_P(RunnerSignalTest, NothingIsRecordedWithoutWritingOrWithAReadTapeIn) {
    write_tape(tape_name("saved"), {signal_record(marker_record("EARLIER"))});
    const std::vector<uint8_t> before = file_bytes(tape_name("saved"));
    write_tape(tape_name("read"), {signal_record(marker_record())});

    install_monitor("signal_load");
    run({"--save", path(tape_name("saved"))}, {}, 300);
    EXPECT_EQ(file_bytes(tape_name("saved")), before) << "the motor ran, the program only read";

    install_monitor("signal_save");
    const Outcome outcome = run({"--load", path(tape_name("read")), "--save", path(tape_name("saved"))}, {}, SIGNAL_FRAMES);
    EXPECT_EQ(outcome.report, all_succeeded);
    EXPECT_EQ(file_bytes(tape_name("saved")), before) << "a read tape was playing";
}

INSTANTIATE_TEST_SUITE_P(Tapes, RunnerSignalTest, both_kinds, CaseName());

TEST_F(RunnerTapeTest, TheMotorDoesNotStartWithoutATape) {
    install_monitor("signal_load");
    const Outcome outcome = run({}, {}, 30);
    EXPECT_EQ(outcome.report, no_motor);
    EXPECT_EQ(outcome.marker, 0x00);
}

}  // namespace
