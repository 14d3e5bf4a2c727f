// Pause, warp and rewind: what the frame loop does with each, and how the Time menu and the
// keys of the table reach them.
#include "host/desktop/time_controls.h"

#include <filesystem>
#include <fstream>
#include <vector>

#include "host/headless_machine.h"
#include "host/machine_state.h"
#include "tests/host/desktop/desktop_fixture.h"

namespace {

using namespace command;

constexpr uint8_t VK_PAUSE = 0x13;
constexpr uint8_t VK_KEYPAD_PLUS = 0x6B;
constexpr uint8_t VK_KEYPAD_MINUS = 0x6D;

// A folder with the built-in ROM images, there before a machine reads them.
struct BuiltInRoms {
    BuiltInRoms() {
        std::filesystem::copy_file(BUILTIN_IPL, directory.path / "IPL.ROM");
        std::filesystem::copy_file(BUILTIN_FONT, directory.path / "FONT.ROM");
    }
    std::string folder() const { return directory.path.string() + "/"; }
    TemporaryDirectory directory;
};

// The frame loop's side: a machine of the built-in monitor on the headless clock.
class TimeControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Settings settings;
        driver.start(settings);
    }
    // The monitor's screen as the video RAM holds it.
    std::vector<uint8_t> text_screen() const {
        const auto& vram = driver.machine.memory->text_vram;
        return {vram.begin(), vram.begin() + 1000};
    }

    BuiltInRoms roms;
    HeadlessMachine driver{MachinePaths::in(roms.folder())};
    FramePacer pacer{driver.platform, {.run_frame = [this](bool draw) { return time.frame(draw); },
                                       .feed_sound = [this] { driver.machine.feed_sound(); },
                                       .screen_changed = {},
                                       .meters_changed = {}}};
    TimeControls time{driver.machine, pacer};
};

TEST_F(TimeControlsTest, RewindHeldGoesBackTwiceAsFastAsTimeWentAndTheRunGoesOnFromThere) {
    std::vector<int64_t> times;
    std::vector<std::vector<uint8_t>> screens;
    for (int frame = 0; frame < 200; ++frame) {
        // What the keyboard would have typed meanwhile.
        if (frame % 10 == 0) driver.machine.memory->text_vram[static_cast<size_t>(frame / 10)] = 0x01;
        pacer.unpaced_step();
        times.push_back(driver.machine.clock.now_us());
        screens.push_back(text_screen());
    }
    time.hold_rewind(true);
    for (int step = 0; step < 40; ++step) pacer.unpaced_step();
    time.hold_rewind(false);
    EXPECT_EQ(driver.machine.clock.now_us(), times[199 - 80]) << "40 frames of rewinding took 80 back";
    EXPECT_EQ(text_screen(), screens[199 - 80]);
    EXPECT_NE(text_screen(), screens[199]);
    pacer.unpaced_step();
    EXPECT_EQ(driver.machine.clock.now_us(), times[199 - 79]) << "forwards again from there";
}

TEST_F(TimeControlsTest, PausedTheMachineStandsStillAndStepsOneFrameAtATime) {
    pacer.unpaced_step();
    time.toggle_pause();
    const int64_t at = driver.machine.clock.now_us();
    for (int turn = 0; turn < 20; ++turn) pacer.turn();
    EXPECT_EQ(driver.machine.clock.now_us(), at);
    time.step_frame();
    EXPECT_GT(driver.machine.clock.now_us(), at);
    time.toggle_pause();
    EXPECT_FALSE(time.paused());
}

TEST_F(TimeControlsTest, WarpHeldOrToggledRunsFlatOut) {
    time.hold_warp(true);
    EXPECT_TRUE(time.warping());
    time.toggle_warp();
    time.hold_warp(false);
    EXPECT_TRUE(time.warping()) << "the toggle holds it on";
    time.toggle_warp();
    EXPECT_FALSE(time.warping());
}

// While the tape motor runs, warp by itself when asked to; the user's own warp stays as chosen.
TEST_F(TimeControlsTest, WarpFollowsTheTapeMotorWhenAskedTo) {
    ASSERT_TRUE(driver.machine.memory->tape.insert_save_tape(roms.folder() + "save.mzt"));
    const auto switch_motor = [&] {
        driver.machine.deck->receive_signal(TapeDeck::SIG_PORT_C, TapeDeck::MOTOR_SWITCH, TapeDeck::MOTOR_SWITCH);
        driver.machine.deck->receive_signal(TapeDeck::SIG_PORT_C, 0, TapeDeck::MOTOR_SWITCH);
    };
    switch_motor();
    pacer.unpaced_step();
    EXPECT_FALSE(time.warping()) << "not asked to";
    time.warp_on_tape_motor(true);
    EXPECT_TRUE(time.warping());
    EXPECT_FALSE(time.warp_chosen());
    time.toggle_warp();
    time.toggle_warp();
    EXPECT_TRUE(time.warping()) << "the motor still runs";
    switch_motor();
    pacer.unpaced_step();
    EXPECT_FALSE(time.warping()) << "the motor stopped";
    switch_motor();
    pacer.unpaced_step();
    EXPECT_TRUE(time.warping());
    time.hold_rewind(true);
    EXPECT_FALSE(time.warping()) << "rewinding keeps its own pace";
}

// The program's side: the menu items and the keys.
class TimeKeysTest : public DesktopTest {
protected:
    void key(uint8_t vk, bool down) { send(down ? platform::WM_KEYDOWN : platform::WM_KEYUP, vk); }
    TimeControls& time() { return application->time_controls(); }
};

TEST_F(TimeKeysTest, PauseKeyAndMenuToggleThePauseAndItsCheckMark) {
    start();
    key(VK_PAUSE, true);
    key(VK_PAUSE, true);  // the key repeating: still one press
    EXPECT_TRUE(time().paused());
    EXPECT_TRUE(checked(PAUSE));
    key(VK_PAUSE, false);
    command(PAUSE);
    EXPECT_FALSE(time().paused());
    EXPECT_FALSE(checked(PAUSE));
    EXPECT_EQ(machine().keyboard->held_keys(), std::vector<uint8_t>{}) << "our keys never reach the machine";
}

TEST_F(TimeKeysTest, WarpAndRewindLastWhileTheirKeysAreHeld) {
    start();
    key(VK_KEYPAD_PLUS, true);
    EXPECT_TRUE(time().warping());
    EXPECT_TRUE(checked(WARP));
    key(VK_KEYPAD_PLUS, false);
    EXPECT_FALSE(time().warping());
    key(VK_KEYPAD_MINUS, true);
    EXPECT_TRUE(time().rewinding());
    send(platform::WM_KILLFOCUS);
    EXPECT_FALSE(time().rewinding()) << "losing the focus lets our keys go too";
}

TEST_F(TimeKeysTest, AKeyThatTheKeyAssignFileClaimsStaysTheMachines) {
    std::string file;
    for (int column = 0; column < 8; ++column) {
        std::string record;
        for (int row = 0; row < 10; ++row) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X", builtin_key_matrix[static_cast<size_t>(row)][static_cast<size_t>(7 - column)]);
            record += pair;
        }
        file += record + "\r\n";
    }
    file += "13= 41              \r\n" + std::string(20, '-') + "\r\n";
    directory.write("ka.txt", file);
    start();
    ASSERT_EQ(machine().keyboard->assign_loaded, 1);
    key(VK_PAUSE, true);
    EXPECT_FALSE(time().paused());
    EXPECT_EQ(machine().keyboard->held_keys(), std::vector<uint8_t>{VK_PAUSE});
    command(PAUSE);
    EXPECT_TRUE(time().paused()) << "the menu still serves";
}

}  // namespace

namespace {

class StateSlotsTest : public TimeKeysTest {
protected:
    std::string slot_file(int slot) const { return directory.file("data") + "/pellanvortix/states/slot-" + std::to_string(slot) + ".pvstate"; }
};

TEST_F(StateSlotsTest, SaveAndLoadTheCurrentSlotByKeyAndMenu) {
    start();
    EXPECT_EQ(headless.menu_texts.at(SLOT_1 + 1), "Slot 2 (empty) (Keypad 2)");
    key(0x62, true);  // keypad 2: the slot
    key(0x62, false);
    EXPECT_TRUE(checked(SLOT_1 + 1));
    EXPECT_FALSE(checked(SLOT_1));
    machine().memory->ram[0x3000] = 0x11;
    key(0x6A, true);  // keypad *: save
    key(0x6A, false);
    ASSERT_TRUE(std::filesystem::exists(slot_file(2)));
    EXPECT_EQ(host.status_message, "State saved to slot 2");
    EXPECT_NE(headless.menu_texts.at(SLOT_1 + 1).find("20"), std::string::npos) << "the time of saving shows";

    machine().memory->ram[0x3000] = 0x22;
    command(LOAD_STATE);
    EXPECT_EQ(machine().memory->ram[0x3000], 0x11);
    EXPECT_EQ(host.status_message, "State loaded from slot 2");
    EXPECT_TRUE(headless.message_boxes.empty());
}

TEST_F(StateSlotsTest, AnEmptyOrBrokenSlotLeavesTheMachineAndSaysWhy) {
    start();
    machine().memory->ram[0x3000] = 0x33;
    command(LOAD_STATE);
    ASSERT_EQ(headless.message_boxes.size(), 1u);
    EXPECT_NE(headless.message_boxes[0].text.find("The state was not loaded: "), std::string::npos);
    std::filesystem::create_directories(directory.file("data") + "/pellanvortix/states");
    std::ofstream(slot_file(1)) << "not a state";
    command(LOAD_STATE);
    ASSERT_EQ(headless.message_boxes.size(), 2u);
    EXPECT_NE(headless.message_boxes[1].text.find("not a Pellanvortix state file"), std::string::npos);
    EXPECT_EQ(machine().memory->ram[0x3000], 0x33);
}

TEST_F(StateSlotsTest, StateFilesThroughTheirDialogs) {
    start();
    machine().memory->ram[0x3000] = 0x44;
    headless.file_dialog_answers = {directory.file("mine.pvstate"), directory.file("mine.pvstate")};
    command(SAVE_STATE_FILE);
    machine().memory->ram[0x3000] = 0x55;
    command(LOAD_STATE_FILE);
    EXPECT_EQ(machine().memory->ram[0x3000], 0x44);
    ASSERT_EQ(headless.file_dialogs.size(), 2u);
    EXPECT_TRUE(headless.file_dialogs[0].save);
    EXPECT_EQ(headless.file_dialogs[1].dialog.title, "Load State");
}

}  // namespace

namespace {

// pellanvortix.conf beside ss.txt moves a command to another key and the slots to another folder.
TEST_F(StateSlotsTest, TheSettingsFileChangesTheKeysAndTheStatesFolder) {
    directory.write("pellanvortix.conf", "key.pause = Menu\nstates_folder = " + directory.file("my states") + "\n");
    start();
    key(VK_PAUSE, true);
    key(VK_PAUSE, false);
    EXPECT_FALSE(time().paused()) << "Pause is free again";
    key(0x5D, true);
    key(0x5D, false);
    EXPECT_TRUE(time().paused());
    command(SAVE_STATE);
    EXPECT_TRUE(std::filesystem::exists(directory.file("my states") + "/slot-1.pvstate"));
}

}  // namespace
