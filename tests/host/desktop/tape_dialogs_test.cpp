// The Load and Save menus' file dialogs: where they start, what they propose and what a chosen
// or cancelled file does to the tape.
#include "host/desktop/tape_dialogs.h"

#include "host/host_state.h"
#include "platform/headless_platform.h"
#include "tests/tape/tape_fixture.h"

namespace {

void check_tape_dialog(const platform::HeadlessPlatform::FileDialogRecord& record, bool save) {
    EXPECT_EQ(record.save, save);
    EXPECT_EQ(record.dialog.owner, platform::Window::main);
    EXPECT_EQ(record.dialog.title, "Data Recorder Tape");
    using Filters = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(record.dialog.filters, (Filters{{"Tapes (*.mzt;*.mzf;*.wav)", "*.mzt;*.mzf;*.wav"},
                                              {"MZT Files (*.mzt)", "*.mzt"},
                                              {"All Files (*.*)", "*.*"}}));
}

class TapeDialogTest : public TapeTest {
protected:
    void SetUp() override {
        TapeTest::SetUp();
        host = HostState{};
        host.program_directory = path("program") + "/";
        platform::install(&headless);
    }
    void TearDown() override { platform::install(nullptr); }

    platform::HeadlessPlatform headless;
};

TEST_F(TapeDialogTest, LoadDialogStartsInTheProgramDirectoryThenInTheTapesDirectory) {
    write_file("tape.mzt", tape_image({TapeRecord{.data = {1}}}));
    headless.file_dialog_answers = {path("tape.mzt"), std::nullopt};

    EXPECT_TRUE(choose_read_tape(recorder));
    EXPECT_TRUE(recorder.read_tape_inserted);
    EXPECT_EQ(recorder.read_tape_path, path("tape.mzt"));
    EXPECT_EQ(recorder.read_tape_size, 129u);
    recorder.read_position = 128;
    EXPECT_FALSE(choose_read_tape(recorder));
    EXPECT_TRUE(recorder.read_tape_inserted);
    EXPECT_EQ(recorder.read_position, 128u);

    ASSERT_EQ(headless.file_dialogs.size(), 2u);
    check_tape_dialog(headless.file_dialogs[0], false);
    EXPECT_EQ(headless.file_dialogs[0].dialog.initial_directory, host.program_directory);
    EXPECT_EQ(headless.file_dialogs[0].dialog.file_name, "");
    EXPECT_EQ(headless.file_dialogs[1].dialog.initial_directory, directory.string() + "/");
    EXPECT_EQ(headless.file_dialogs[1].dialog.file_name, path("tape.mzt"));
}

TEST_F(TapeDialogTest, FirstSaveDialogProposesSaveMztInTheProgramDirectory) {
    headless.file_dialog_answers = {std::nullopt, path("mine.mzt"), std::nullopt};

    EXPECT_FALSE(choose_save_tape(recorder));
    EXPECT_FALSE(recorder.save_tape_inserted);
    EXPECT_EQ(recorder.save_tape_path, "save.mzt");
    EXPECT_TRUE(choose_save_tape(recorder));
    EXPECT_TRUE(recorder.save_tape_inserted);
    EXPECT_EQ(recorder.save_tape_path, path("mine.mzt"));
    EXPECT_FALSE(choose_save_tape(recorder));
    EXPECT_TRUE(recorder.save_tape_inserted);
    EXPECT_EQ(recorder.save_tape_path, path("mine.mzt"));

    ASSERT_EQ(headless.file_dialogs.size(), 3u);
    check_tape_dialog(headless.file_dialogs[0], true);
    EXPECT_EQ(headless.file_dialogs[0].dialog.initial_directory, host.program_directory);
    EXPECT_EQ(headless.file_dialogs[0].dialog.file_name, "save.mzt");
    EXPECT_EQ(headless.file_dialogs[1].dialog.initial_directory, "");
    EXPECT_EQ(headless.file_dialogs[2].dialog.initial_directory, directory.string() + "/");
    EXPECT_EQ(headless.file_dialogs[2].dialog.file_name, path("mine.mzt"));
    EXPECT_FALSE(std::filesystem::exists(path("mine.mzt")));
}

}  // namespace
