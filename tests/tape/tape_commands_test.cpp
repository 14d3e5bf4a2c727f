// The Load and Save menus' side: file dialogs, inserting a chosen file, refusals and ejecting.
#include "sound/sound_stream.h"
#include "tape_fixture.h"

namespace {

// The smallest size refused; one byte less, the largest signed 32-bit value, is still accepted.
// The 64-bit operand keeps the shift from overflowing an int.
constexpr uint64_t TWO_GIB = uint64_t{1} << 31;

// Checks what the load and save dialogs share. The initial directory and the proposed file name
// depend on what was chosen before, so each test compares those itself.
void check_tape_dialog(const platform::HeadlessPlatform::FileDialogRecord& record, bool save) {
    EXPECT_EQ(record.save, save);
    EXPECT_EQ(record.dialog.owner, platform::Window::main);
    EXPECT_EQ(record.dialog.title, "Data Recorder Tape");
    using Filters = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(record.dialog.filters, (Filters{{"MZT Files (*.mzt)", "*.mzt"}, {"All Files (*.*)", "*.*"}}));
}

}  // namespace

TEST_F(TapeTest, LoadDialogStartsInTheProgramDirectoryThenInTheTapesDirectory) {
    host.program_directory = path("program") + "/";
    write_file("tape.mzt", tape_image({TapeRecord{.data = {1}}}));
    // One answer per dialog, in order: the first picks the tape, the second cancels.
    headless.file_dialog_answers = {path("tape.mzt"), std::nullopt};

    EXPECT_TRUE(recorder.choose_read_tape());
    EXPECT_TRUE(recorder.read_tape_inserted);
    EXPECT_EQ(recorder.read_tape_path, path("tape.mzt"));
    // A 128-byte header and one data byte.
    EXPECT_EQ(recorder.read_tape_size, 129u);
    // Moves the tape off its top, so that a cancelled dialog which inserted the same tape again
    // would be noticed by its reset position.
    recorder.read_position = 128;
    EXPECT_FALSE(recorder.choose_read_tape());
    EXPECT_TRUE(recorder.read_tape_inserted);
    EXPECT_EQ(recorder.read_position, 128u);

    ASSERT_EQ(headless.file_dialogs.size(), 2u);
    check_tape_dialog(headless.file_dialogs[0], false);
    EXPECT_EQ(headless.file_dialogs[0].dialog.initial_directory, host.program_directory);
    EXPECT_EQ(headless.file_dialogs[0].dialog.file_name, "");
    // The directory keeps its trailing slash, while the proposed file name is the full path of the
    // tape.
    EXPECT_EQ(headless.file_dialogs[1].dialog.initial_directory, directory.string() + "/");
    EXPECT_EQ(headless.file_dialogs[1].dialog.file_name, path("tape.mzt"));
}

TEST_F(TapeTest, FirstSaveDialogProposesSaveMztInTheProgramDirectory) {
    host.program_directory = path("program") + "/";
    // Cancel, choose, cancel: the dialog is seen with no tape, after a cancelled choice and with a
    // tape inserted.
    headless.file_dialog_answers = {std::nullopt, path("mine.mzt"), std::nullopt};

    EXPECT_FALSE(recorder.choose_save_tape());
    EXPECT_FALSE(recorder.write_tape_inserted);
    // The proposed name stays in write_tape_path after the cancel, so a filled path does not mean
    // that a tape is inserted; write_tape_inserted tells that.
    EXPECT_EQ(recorder.write_tape_path, "save.mzt");
    EXPECT_TRUE(recorder.choose_save_tape());
    EXPECT_TRUE(recorder.write_tape_inserted);
    EXPECT_EQ(recorder.write_tape_path, path("mine.mzt"));
    EXPECT_FALSE(recorder.choose_save_tape());
    EXPECT_TRUE(recorder.write_tape_inserted);
    EXPECT_EQ(recorder.write_tape_path, path("mine.mzt"));

    ASSERT_EQ(headless.file_dialogs.size(), 3u);
    check_tape_dialog(headless.file_dialogs[0], true);
    EXPECT_EQ(headless.file_dialogs[0].dialog.initial_directory, host.program_directory);
    EXPECT_EQ(headless.file_dialogs[0].dialog.file_name, "save.mzt");
    // The program directory is offered only in the first dialog. After the cancel the path is the
    // bare name save.mzt and the initial directory is empty.
    EXPECT_EQ(headless.file_dialogs[1].dialog.initial_directory, "");
    EXPECT_EQ(headless.file_dialogs[2].dialog.initial_directory, directory.string() + "/");
    EXPECT_EQ(headless.file_dialogs[2].dialog.file_name, path("mine.mzt"));
    // Choosing a save tape only records its path; the file is created by the first save.
    EXPECT_FALSE(std::filesystem::exists(path("mine.mzt")));
}

struct MuteCase {
    const char* name;
    // The setting is a character, '0' or '1', not the number 0 or 1.
    uint8_t mute_digit;
    int32_t muted_afterwards;
};

class TapeDialogSoundTest : public TapeTest, public ::testing::WithParamInterface<MuteCase> {};

TEST_P(TapeDialogSoundTest, DialogsMuteTheSoundAndResumeItUnlessTheUserMutedIt) {
    SoundStream stream;
    // The host keeps a plain pointer to this local stream, so it must be cleared again before the
    // stream goes out of scope.
    host.sound = &stream;
    host.settings.mute_digit = GetParam().mute_digit;
    // The returned choice does not matter here. The stream has to be back in the state the setting
    // asks for after each of the two dialogs.
    recorder.choose_read_tape();
    EXPECT_EQ(stream.muted, GetParam().muted_afterwards);
    recorder.choose_save_tape();
    EXPECT_EQ(stream.muted, GetParam().muted_afterwards);
    host.sound = nullptr;
}

INSTANTIATE_TEST_SUITE_P(MuteSetting, TapeDialogSoundTest,
                         ::testing::Values(MuteCase{"sound_on", '0', 0}, MuteCase{"sound_muted", '1', 1}),
                         CaseName());

struct RefusedTapeCase {
    const char* name;
    // Puts the unusable file at the given path, or leaves the path empty for the missing one.
    std::function<void(const std::filesystem::path& file)> make;
};

class RefusedReadTapeTest : public TapeTest, public ::testing::WithParamInterface<RefusedTapeCase> {};

TEST_P(RefusedReadTapeTest, LoadOfAnUnusableFileSaysSoAndLeavesNoTape) {
    // A good tape goes in first, so that the flag, path and size have something to lose: a refused
    // file also removes the tape that was there.
    write_file("good.mzt", tape_image({TapeRecord{.data = {1}}}));
    ASSERT_TRUE(recorder.insert_read_tape(path("good.mzt")));
    GetParam().make(path("bad.mzt"));

    EXPECT_FALSE(recorder.insert_read_tape(path("bad.mzt")));
    // The one text serves all four cases, including the missing file and the directory.
    EXPECT_EQ(boxes(), std::vector<std::string>{"Too big or zero size"});
    EXPECT_FALSE(recorder.read_tape_inserted);
    EXPECT_EQ(recorder.read_tape_path, "");
    EXPECT_EQ(recorder.read_tape_dir, "");
    EXPECT_EQ(recorder.read_tape_size, 0u);
    // With no tape left, a header read fails with 0.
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
                                          // resize_file needs an existing file, hence the stream
                                          // before it. It sets the length without the test having
                                          // to write 2 GiB.
                                          std::filesystem::resize_file(file, TWO_GIB);
                                      }}),
    CaseName());

TEST_F(TapeTest, TapesJustUnderTwoGiBAreAccepted) {
    write_file("big.mzt", {});
    std::filesystem::resize_file(path("big.mzt"), TWO_GIB - 1);

    EXPECT_TRUE(recorder.insert_read_tape(path("big.mzt")));
    EXPECT_EQ(recorder.read_tape_size, TWO_GIB - 1);
    // The same file may be in both places at once. It holds data, so saving is set to append.
    EXPECT_TRUE(recorder.insert_save_tape(path("big.mzt")));
    EXPECT_EQ(recorder.write_from_top, 0);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(TapeTest, SaveTapeOfTwoGiBIsRefusedAndDropped) {
    write_file("huge.mzt", {});
    std::filesystem::resize_file(path("huge.mzt"), TWO_GIB);
    // Set by hand so that the check for an empty directory below has something to clear.
    recorder.write_tape_dir = directory.string() + "/";

    EXPECT_FALSE(recorder.insert_save_tape(path("huge.mzt")));
    EXPECT_EQ(boxes(), std::vector<std::string>{"Too big or zero size"});
    EXPECT_FALSE(recorder.write_tape_inserted);
    EXPECT_EQ(recorder.write_tape_path, "");
    EXPECT_EQ(recorder.write_tape_dir, "");
    // With the tape dropped the flag is back at 1, the value it also has after an eject.
    EXPECT_EQ(recorder.write_from_top, 1);
    EXPECT_EQ(recorder.tape_write_header(0, 0, 0), 0);
    // The failed header write must not have reached the refused file, so its size is unchanged.
    EXPECT_EQ(std::filesystem::file_size(path("huge.mzt")), TWO_GIB);
}

TEST_F(TapeTest, EjectDropsBothTapesAndTheirNames) {
    write_file("tape.mzt", tape_image({TapeRecord{.data = {1}}}));
    ASSERT_TRUE(recorder.insert_read_tape(path("tape.mzt")));
    ASSERT_TRUE(recorder.insert_save_tape(path("tape.mzt")));
    // Filled by hand, so that ejecting is seen to clear the directories as well as the paths.
    recorder.read_tape_dir = recorder.write_tape_dir = directory.string() + "/";

    recorder.eject_read_tape();
    recorder.eject_write_tape();
    EXPECT_FALSE(recorder.read_tape_inserted);
    EXPECT_FALSE(recorder.write_tape_inserted);
    // The joined string is empty only if all four parts are.
    EXPECT_EQ(recorder.read_tape_path + recorder.read_tape_dir + recorder.write_tape_path + recorder.write_tape_dir, "");
    EXPECT_EQ(recorder.read_tape_size, 0u);
    EXPECT_EQ(recorder.write_from_top, 1);
    // Ejecting changes the recorder alone; the file keeps its bytes.
    EXPECT_EQ(file_bytes("tape.mzt"), tape_image({TapeRecord{.data = {1}}}));
}
