// Saving and loading with the monitor's tape commands, end to end: what S writes to the save
// tape byte for byte, what L loads and starts on a fresh machine, and what V compares.
#include "monitor_fixture.h"

namespace monitor_test {
namespace {

// Types the bytes in with M from 1200 on, and ends M with Shift+Break.
KeyScript typing_in(const std::vector<uint8_t>& bytes) {
    KeyScript keys;
    // The waits are in frames: M needs time to take its address before the first byte arrives, and
    // each byte must be stored before the next is typed.
    keys.type("M1200\n").wait(10);
    for (uint8_t byte : bytes) {
        // Two digits, the newline and the terminator fill the four characters exactly: 0x3E
        // becomes "3E\n".
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X\n", byte);
        keys.type(hex).wait(4);
    }
    keys.shift_break().wait(10);
    return keys;
}

// The S command for size bytes from 1200, started at 1200. The end address is inclusive: 16 bytes
// give "S1200 120F 1200". A size of 0 would put the end at 11FF, below the start.
std::string save_command(size_t size) {
    char command[32];
    std::snprintf(command, sizeof command, "S1200 %04X 1200\n", static_cast<unsigned>(0x1200 + size - 1));
    return command;
}

class MonitorTapeTest : public MonitorTest {
protected:
    const std::vector<uint8_t> hello = program("hello");
};

TEST_F(MonitorTapeTest, SavedProgramLoadsAndRunsOnAFreshMachine) {
    // An empty program would give save_command an end below its start.
    ASSERT_FALSE(hello.empty());
    KeyScript keys = typing_in(hello);
    // The name may only be typed once S has asked for it, and V only once the writing is over. V
    // then compares the tape with memory that is still unchanged.
    keys.type(save_command(hello.size())).wait(20).type("HELLO\n").wait(20).type("V\n");
    // Thirty frames past the last key let the last command finish before the screen is taken.
    MonitorRun saved = run(keys.next_frame() + 30, keys, {"--save", directory.file("saved.mzt")});
    ASSERT_EQ(saved.exit_code, 0) << saved.err;
    EXPECT_EQ(directory.read("saved.mzt"), tape_record("HELLO", 0x1200, 0x1200, hello));
    // Searched for rather than compared whole, because the lines that M printed while the bytes
    // were typed come first.
    const std::string screen = saved.screen.all();
    EXPECT_NE(screen.find("NAME? HELLO\nWRITING HELLO\nOK\n*V\nOK\n*\n"), std::string::npos) << screen;

    // Only saved.mzt carries over to this second run. HI THERE shows that L started the program,
    // and the last * that it came back to the monitor.
    KeyScript load;
    load.type("L\n");
    MonitorRun loaded = run(load.next_frame() + 30, load, {"--load", directory.file("saved.mzt")});
    ASSERT_EQ(loaded.exit_code, 0) << loaded.err;
    EXPECT_EQ(loaded.screen.all(), "** PELLANVORTIX MONITOR **\n*L\nLOADING HELLO\nHI THERE\n*\n");
}

TEST_F(MonitorTapeTest, VerifyFindsAByteChangedAfterTheSave) {
    KeyScript keys = typing_in(hello);
    keys.type(save_command(hello.size())).wait(20).type("HELLO\n").wait(20);
    // The change comes after the save, so the tape keeps the old byte. This relies on the second
    // byte of hello not being 00 already.
    keys.type("M1201\n").wait(10).type("00\n").wait(10).shift_break().wait(10).type("V\n");
    MonitorRun run = this->run(keys.next_frame() + 30, keys, {"--save", directory.file("saved.mzt")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string screen = run.screen.all();
    EXPECT_NE(screen.find("*V\nVERIFY ERROR: MEMORY DIFFERS\n*\n"), std::string::npos) << screen;
}

TEST_F(MonitorTapeTest, LoadByNamePassesOverOtherFiles) {
    const std::vector<uint8_t> data(16, 0xAA);
    // A data file placed ahead of the wanted one. Had L loaded it, 3000 would hold AA in the one
    // byte dumped below.
    std::vector<uint8_t> tape = tape_record("TABLE", 0x3000, 0x0000, data, 0x02);
    const std::vector<uint8_t> second = tape_record("HELLO", 0x1200, 0x1200, hello);
    tape.insert(tape.end(), second.begin(), second.end());
    directory.write("two.mzt", tape);
    KeyScript keys;
    keys.type("LHELLO\n");
    MonitorRun run = this->run(keys.next_frame() + 30, keys, {"--load", directory.file("two.mzt")}, 0x3000, 1);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.screen.all(), "** PELLANVORTIX MONITOR **\n*LHELLO\nLOADING HELLO\nHI THERE\n*\n");
    EXPECT_EQ(run.memory, std::vector<uint8_t>{0x00});  // the first file was not loaded
}

TEST_F(MonitorTapeTest, DataFileIsLoadedButNotStarted) {
    // 76 is HALT, and the start address points at it: if L started this file, the processor would
    // stop there and the last * would not appear.
    directory.write("data.mzt", tape_record("TABLE", 0x3000, 0x3000, {0x76, 0x76}, 0x02));
    KeyScript keys;
    keys.type("L\n");
    MonitorRun run = this->run(keys.next_frame() + 30, keys, {"--load", directory.file("data.mzt")}, 0x3000, 2);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.memory, (std::vector<uint8_t>{0x76, 0x76}));
    EXPECT_EQ(run.screen.all(), "** PELLANVORTIX MONITOR **\n*L\nLOADING TABLE\n*\n");
}

TEST_F(MonitorTapeTest, NameNotOnTheTapeGivesAReadError) {
    directory.write("one.mzt", tape_record("HELLO", 0x1200, 0x1200, hello));
    KeyScript keys;
    keys.type("LOTHER\n");
    MonitorRun run = this->run(keys.next_frame() + 30, keys, {"--load", directory.file("one.mzt")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.screen.all(), "** PELLANVORTIX MONITOR **\n*LOTHER\nREAD ERROR: NO TAPE OR NO SUCH FILE\n*\n");
}

// Without --save the command still asks for a name and announces the writing; the error comes only
// from the write itself.
TEST_F(MonitorTapeTest, SaveWithoutASaveTapeSaysSo) {
    KeyScript keys;
    keys.type("S1200 1201 1200\n").wait(20).type("X\n");
    MonitorRun run = this->run(keys.next_frame() + 30, keys);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.screen.all(),
              "** PELLANVORTIX MONITOR **\n*S1200 1201 1200\nNAME? X\nWRITING X\nWRITE ERROR: NO SAVE TAPE?\n*\n");
}

// A file whose data ends before the size its header gives; its header, read, leaves V
// nothing whole to compare.
TEST_F(MonitorTapeTest, FileCutShortGivesAReadErrorThatSaysSo) {
    std::vector<uint8_t> record = tape_record("HELLO", 0x1200, 0x1200, hello);
    record.resize(record.size() - 4);
    directory.write("short.mzt", record);
    KeyScript keys;
    keys.type("L\n").wait(20).type("V\n");
    MonitorRun run = this->run(keys.next_frame() + 30, keys, {"--load", directory.file("short.mzt")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.screen.all(), "** PELLANVORTIX MONITOR **\n*L\nLOADING HELLO\nREAD ERROR: THE FILE IS CUT SHORT\n"
                                "*V\nVERIFY ERROR: NOTHING SAVED OR LOADED\n*\n");
}

// V after a load compares memory with the file loaded.
TEST_F(MonitorTapeTest, VerifyAfterALoadComparesTheFileLoaded) {
    directory.write("data.mzt", tape_record("TABLE", 0x3000, 0x3000, {0x76, 0x76}, 0x02));
    KeyScript keys;
    keys.type("L\n").wait(20).type("V\n").wait(20).type("M3001\n").wait(10).type("00\n").wait(10);
    keys.shift_break().wait(10).type("V\n");
    MonitorRun run = this->run(keys.next_frame() + 30, keys, {"--load", directory.file("data.mzt")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string screen = run.screen.all();
    EXPECT_NE(screen.find("LOADING TABLE\n*V\nOK\n"), std::string::npos) << screen;
    EXPECT_NE(screen.find("*V\nVERIFY ERROR: MEMORY DIFFERS\n*\n"), std::string::npos) << screen;
}

// The save given up at its name leaves the header to the one before, which V still compares.
TEST_F(MonitorTapeTest, SaveGivenUpAtTheNameLeavesTheLastSaveToVerify) {
    KeyScript keys = typing_in(hello);
    keys.type(save_command(hello.size())).wait(20).type("HELLO\n").wait(20);
    keys.type("S1300 13FF 1300\n").wait(20).shift_break().wait(10).type("V\n");
    MonitorRun run = this->run(keys.next_frame() + 30, keys, {"--save", directory.file("saved.mzt")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string screen = run.screen.all();
    EXPECT_NE(screen.find("NAME?\n*V\nOK\n*\n"), std::string::npos) << screen;
}

// The run does name a save tape, so this also checks that the file is not created before there is
// something to write.
TEST_F(MonitorTapeTest, ShiftBreakAtTheNameSavesNothing) {
    KeyScript keys;
    keys.type("S1200 1201 1200\n").wait(20).shift_break();
    MonitorRun run = this->run(keys.next_frame() + 30, keys, {"--save", directory.file("saved.mzt")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    EXPECT_FALSE(directory.exists("saved.mzt"));
    EXPECT_EQ(run.screen.all(), "** PELLANVORTIX MONITOR **\n*S1200 1201 1200\nNAME?\n*\n");
}

}  // namespace
}  // namespace monitor_test
