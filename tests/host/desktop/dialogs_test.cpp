// The About box and the Sound volume dialog, run by a scripted user.
#include "tests/host/desktop/desktop_fixture.h"

#include "host/desktop/resources.h"

namespace {

using namespace command;
using Action = platform::HeadlessPlatform::DialogAction;

// The third field stays 0 because a button press carries no position; only slide_to() fills it.
Action press(int32_t id) { return {Action::Kind::command, id, 0}; }
Action slide_to(int32_t value) { return {Action::Kind::slider, resources::VOLUME_SLIDER, value}; }

// Drives the volume dialog through a script queued beforehand and reads the record left after it
// closes. That record keeps the slider, the shown text and the end code, so a test can compare
// what the user saw with what reached host.volume.
class VolumeDialogTest : public DesktopTest {
protected:
    // Opens the dialog from the menu with the user's actions; answers its record.
    const platform::HeadlessPlatform::DialogRecord& run_volume(std::vector<Action> actions) {
        // Queued before the command: the dialog runs to its end inside command(), so a script
        // pushed afterwards would come too late.
        headless.dialog_scripts.push_back(std::move(actions));
        command(VOLUME);
        return headless.dialogs.back();
    }
    static int32_t slider(const platform::HeadlessPlatform::DialogRecord& dialog) {
        return dialog.sliders.at(resources::VOLUME_SLIDER).position;
    }
    static std::string shown(const platform::HeadlessPlatform::DialogRecord& dialog) {
        return dialog.texts.at(resources::VOLUME_VALUE);
    }
};

}  // namespace

// With no settings file the volume is 5, and both the text and the slider must show it.
TEST_F(VolumeDialogTest, OpensAtTheVolumeWithASliderFromZeroToNine) {
    start();
    const auto& dialog = run_volume({});
    EXPECT_EQ(dialog.description.resource_id, 109);
    EXPECT_EQ(dialog.description.caption, "Sound volume control");
    EXPECT_EQ(dialog.owner, platform::Window::main);
    EXPECT_EQ(shown(dialog), "5");
    const auto& slider = dialog.sliders.at(resources::VOLUME_SLIDER);
    EXPECT_EQ(slider.minimum, 0);
    EXPECT_EQ(slider.maximum, 9);
    EXPECT_EQ(slider.tick_frequency, 1);
    EXPECT_EQ(slider.page_size, 1);
    EXPECT_EQ(slider.position, 5);
    // The script was empty, so a dialog whose user does nothing more ends as cancelled.
    EXPECT_EQ(dialog.end_code, platform::IDCANCEL);
}

TEST_F(VolumeDialogTest, DownTwiceThenCancelKeepsTheVolume) {
    start();
    const auto& dialog = run_volume({press(resources::VOLUME_DOWN), press(resources::VOLUME_DOWN), press(platform::IDCANCEL)});
    EXPECT_EQ(shown(dialog), "3");
    EXPECT_EQ(slider(dialog), 3);
    EXPECT_EQ(machine().sound->volume, 5);
}

TEST_F(VolumeDialogTest, DownAtZeroAndUpAtNineStay) {
    start("00000");
    const auto& at_zero = run_volume({press(resources::VOLUME_DOWN)});
    EXPECT_EQ(shown(at_zero), "0");
    EXPECT_EQ(slider(at_zero), 0);
    machine().sound->volume = 9;
    const auto& at_nine = run_volume({press(resources::VOLUME_UP)});
    EXPECT_EQ(shown(at_nine), "9");
    EXPECT_EQ(slider(at_nine), 9);
}

TEST_F(VolumeDialogTest, TheSliderAndOkSetTheVolumeThatExitWrites) {
    start();
    const auto& dialog = run_volume({slide_to(8), press(platform::IDOK)});
    EXPECT_EQ(shown(dialog), "8");
    EXPECT_EQ(dialog.end_code, platform::IDOK);
    EXPECT_EQ(machine().sound->volume, 8);
    EXPECT_EQ(exit_program(), 0);
    EXPECT_EQ(directory.read("ss.txt")[4], '8');
}

TEST_F(VolumeDialogTest, UpThenOkAfterTheSliderMoved) {
    start();
    run_volume({slide_to(2), press(resources::VOLUME_UP), press(platform::IDOK)});
    EXPECT_EQ(machine().sound->volume, 3);
}

TEST_F(DesktopTest, TheAboutBoxClosesWithEnterOrEscape) {
    start();
    for (int32_t key : {platform::IDOK, platform::IDCANCEL}) {
        // The inner braces make a script of one action, and each pass of the loop needs its own
        // because a dialog uses one up.
        headless.dialog_scripts.push_back({press(key)});
        command(ABOUT);
        const auto& dialog = headless.dialogs.back();
        EXPECT_EQ(dialog.description.resource_id, 103);
        EXPECT_EQ(dialog.description.caption, "About the Pellanvortix");
        EXPECT_EQ(dialog.end_code, key);
        // ASSERT rather than EXPECT, because the next line indexes the controls.
        ASSERT_EQ(dialog.description.controls.size(), 2u);
        EXPECT_EQ(dialog.description.controls[0].text, "Pellanvortix Version 1.5");
    }
}

// Centred from the main window's client size alone, wherever the main window is.
TEST_F(DesktopTest, DialogsAreCentredOnTheClientSize) {
    start();
    // An origin far from the corner, which must not show in the result. A dialog 300 wide, for
    // example, belongs at (960 - 300) / 2 = 330 whatever the origin is.
    headless.dialog_screen_origin = {700, 500, 700, 500};
    command(ABOUT);
    const auto& about = headless.dialogs.back();
    ASSERT_TRUE(about.moved_to);
    EXPECT_EQ(about.moved_to->left, (960 - about.moved_to->width()) / 2);
    EXPECT_EQ(about.moved_to->top, (641 - about.moved_to->height()) / 2);
}

// Half the difference between the client area and a larger dialog is negative, which would put the
// caption out of view, so both coordinates stop at 0.
TEST_F(DesktopTest, ADialogLargerThanTheClientAreaGoesToTheCorner) {
    headless.main_client = {0, 0, 100, 80};
    start();
    command(VOLUME);
    const auto& volume = headless.dialogs.back();
    ASSERT_TRUE(volume.moved_to);
    EXPECT_EQ(volume.moved_to->left, 0);
    EXPECT_EQ(volume.moved_to->top, 0);
}
