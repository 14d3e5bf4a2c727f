// The Load and Save menus follow the tapes: inserted, refused, cancelled, rewound, forwarded,
// ejected, and the data recorder's notices.
#include "tests/host/desktop/desktop_fixture.h"

namespace {

using namespace command;

// Each test starts with the program running, no tape inserted and two files at hand: one of 200
// bytes that is accepted and an empty one that is refused. The tests compare whole groups of menu
// items, so an item that changes by mistake fails as well.
class TapeMenuTest : public DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        start();
        directory.write("tape.mzt", std::vector<uint8_t>(200, 0));
        directory.write("empty.mzt", std::vector<uint8_t>{});
    }
    // Queues the answer to the next file dialog, so it has to come before the command that opens
    // it; std::nullopt is the user's Cancel.
    void choose(const std::optional<std::string>& file) { headless.file_dialog_answers.push_back(file); }
    // The order is eject, rewind: {true, false} is a tape at its top, {true, true} one further on,
    // {false, false} no tape.
    std::vector<bool> load_items() { return {enabled(LOAD_EJECT), enabled(LOAD_REWIND)}; }
    // The order is eject, rewind, forward. With a tape inserted, rewind and forward are opposites:
    // the one that would change nothing is disabled.
    std::vector<bool> save_items() { return {enabled(SAVE_EJECT), enabled(SAVE_REWIND), enabled(SAVE_FORWARD)}; }
};

}  // namespace

TEST_F(TapeMenuTest, LoadMztInsertsTheTapeAtItsTop) {
    // Rewind with no tape inserted. The disabled item does not hold it back, since command()
    // dispatches the message directly, and it must not disturb the insertion that follows.
    command(LOAD_REWIND);
    choose(directory.file("tape.mzt"));
    command(LOAD_MZT);
    EXPECT_EQ(load_items(), (std::vector<bool>{true, false}));
    EXPECT_EQ(headless.file_dialogs.back().dialog.title, "Data Recorder Tape");
    EXPECT_EQ(headless.windows[platform::Window::main].erase, true) << "repainted with the new name";
}

TEST_F(TapeMenuTest, CancellingLoadMztKeepsWhatWasThere) {
    choose(std::nullopt);
    command(LOAD_MZT);
    EXPECT_EQ(load_items(), (std::vector<bool>{false, false}));

    choose(directory.file("tape.mzt"));
    command(LOAD_MZT);
    // Moves the tape off its top first, so the last check can tell a kept tape, {true, true}, from
    // one inserted again, {true, false}.
    command(TAPE_NOTIFY, DataRecorder::TAPE_IN_MIDDLE);
    choose(std::nullopt);
    command(LOAD_MZT);
    EXPECT_EQ(load_items(), (std::vector<bool>{true, true}));
}

// Unlike Cancel, a refused file also costs the tape that was there: the good tape goes in first,
// and afterwards no load item is enabled.
TEST_F(TapeMenuTest, ARefusedTapeLeavesNoTape) {
    choose(directory.file("tape.mzt"));
    command(LOAD_MZT);
    choose(directory.file("empty.mzt"));
    command(LOAD_MZT);
    EXPECT_EQ(load_items(), (std::vector<bool>{false, false}));
    ASSERT_EQ(headless.message_boxes.size(), 1u);
    EXPECT_EQ(headless.message_boxes[0].text, "Too big or zero size");
}

TEST_F(TapeMenuTest, NoticesRewindAndEjectMoveTheLoadItems) {
    choose(directory.file("tape.mzt"));
    command(LOAD_MZT);
    command(TAPE_NOTIFY, DataRecorder::TAPE_IN_MIDDLE);
    EXPECT_EQ(load_items(), (std::vector<bool>{true, true}));
    command(TAPE_NOTIFY, DataRecorder::TAPE_AT_TOP);
    EXPECT_EQ(load_items(), (std::vector<bool>{true, false}));
    command(TAPE_NOTIFY, 7);
    EXPECT_EQ(load_items(), (std::vector<bool>{true, false})) << "an unknown notice changes nothing";

    command(TAPE_NOTIFY, DataRecorder::TAPE_IN_MIDDLE);
    // 128 is a place inside the 200-byte file, so the 0 expected below can only come from the
    // rewind.
    machine().memory->tape.read_position = 128;
    command(LOAD_REWIND);
    EXPECT_EQ(machine().memory->tape.read_position, 0u);
    EXPECT_EQ(load_items(), (std::vector<bool>{true, false}));

    command(LOAD_EJECT);
    EXPECT_EQ(load_items(), (std::vector<bool>{false, false}));
    EXPECT_FALSE(machine().memory->tape.read_tape_inserted);
}

TEST_F(TapeMenuTest, ADroppedFileIsInsertedAsAChosenOneIs) {
    // The path travels in the message itself, so no answer is queued for a file dialog.
    headless.dispatch_message({platform::Window::main, platform::WM_DROPFILES, 0, 0, directory.file("tape.mzt")});
    EXPECT_EQ(load_items(), (std::vector<bool>{true, false}));
    EXPECT_EQ(machine().memory->tape.read_tape_path, directory.file("tape.mzt"));

    headless.dispatch_message({platform::Window::main, platform::WM_DROPFILES, 0, 0, directory.file("empty.mzt")});
    EXPECT_EQ(load_items(), (std::vector<bool>{false, false}));
    ASSERT_EQ(headless.message_boxes.size(), 1u);
    EXPECT_EQ(headless.message_boxes[0].text, "Too big or zero size");
}

TEST_F(TapeMenuTest, SaveMztAndItsCancel) {
    choose(std::nullopt);
    command(SAVE_MZT);
    EXPECT_EQ(save_items(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(headless.file_dialogs.back().dialog.file_name, "save.mzt");

    choose(directory.file("new.mzt"));
    command(SAVE_MZT);
    // A newly chosen save tape starts as if wound to its end: it can be rewound but not forwarded.
    EXPECT_EQ(save_items(), (std::vector<bool>{true, true, false}));

    choose(std::nullopt);
    command(SAVE_MZT);
    EXPECT_EQ(save_items(), (std::vector<bool>{true, true, false})) << "the inserted tape stays";
}

// Rewinding a save tape means writing from its top, which would lose what the file holds. The
// question is asked for tape.mzt with its 200 bytes, but not for new.mzt, which has none.
TEST_F(TapeMenuTest, SaveRewindAsksOnlyWhenTheFileHoldsData) {
    choose(directory.file("new.mzt"));
    command(SAVE_MZT);
    command(SAVE_REWIND);
    EXPECT_TRUE(headless.message_boxes.empty());
    EXPECT_EQ(save_items(), (std::vector<bool>{true, false, true}));

    command(SAVE_FORWARD);
    EXPECT_EQ(save_items(), (std::vector<bool>{true, true, false}));

    choose(directory.file("tape.mzt"));
    command(SAVE_MZT);
    // Queued before the command, because the message box is answered while Rewind is being
    // handled.
    headless.message_box_answers.push_back(platform::Answer::no);
    command(SAVE_REWIND);
    ASSERT_EQ(headless.message_boxes.size(), 1u);
    EXPECT_EQ(headless.message_boxes[0].text, "All data will be lost,Are you sure?");
    EXPECT_EQ(headless.message_boxes[0].caption, "Pellanvortix");
    EXPECT_EQ(headless.message_boxes[0].buttons, platform::Buttons::yes_no);
    EXPECT_EQ(headless.message_boxes[0].icon, platform::Icon::exclamation);
    EXPECT_EQ(save_items(), (std::vector<bool>{true, true, false})) << "No changes nothing";

    headless.message_box_answers.push_back(platform::Answer::yes);
    command(SAVE_REWIND);
    EXPECT_EQ(save_items(), (std::vector<bool>{true, false, true}));
    // Yes does more than move the menu items: the tape itself is told to write from its top.
    EXPECT_EQ(machine().memory->tape.write_from_top, 1);
}

TEST_F(TapeMenuTest, AHeaderWrittenAndSaveEjectMoveTheSaveItems) {
    choose(directory.file("new.mzt"));
    command(SAVE_MZT);
    command(SAVE_REWIND);
    command(TAPE_NOTIFY, DataRecorder::TAPE_WRITTEN);
    EXPECT_EQ(save_items(), (std::vector<bool>{true, true, false}));
    command(SAVE_EJECT);
    EXPECT_EQ(save_items(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(machine().memory->tape.save_tape_inserted);
}

// The file dialogs silence the sound while they are open, and afterwards it sounds again unless
// the user has muted it.
TEST_F(TapeMenuTest, TheFileDialogsResumeTheSoundUnlessTheUserMutedIt) {
    for (const bool user_muted : {false, true}) {
        SCOPED_TRACE(user_muted ? "muted by the user" : "sound on");
        if (user_muted) command(MUTE_SOUND);
        for (uint32_t id : {LOAD_MZT, SAVE_MZT}) {
            choose(std::nullopt);
            command(id);
            EXPECT_EQ(machine().sound->muted, user_muted ? 1 : 0);
        }
    }
}
