// Gamepads through SDL's virtual joysticks: a pad plugged in, pressed and pulled out without any
// hardware, as SDL's own controller mapping sees it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <utility>
#include <vector>

#include "platform/desktop/sdl_gamepads.h"
#include "tests/platform/virtual_pad.h"

namespace {

using platform::PadButton;
using platform::desktop::SdlGamepads;
using Change = std::pair<PadButton, bool>;

class GamepadsTest : public ::testing::Test {
protected:
    std::vector<Change> poll() {
        std::vector<Change> changes;
        gamepads.poll([&](PadButton button, bool down) { changes.emplace_back(button, down); });
        return changes;
    }

    SdlGamepads gamepads;
};

TEST_F(GamepadsTest, APadPluggedInIsReadAndPullingItOutLetsGo) {
    EXPECT_TRUE(poll().empty()) << "no pad, nothing told";
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    EXPECT_TRUE(poll().empty()) << "plugging in presses nothing";

    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    EXPECT_EQ(poll(), (std::vector<Change>{{PadButton::a, true}, {PadButton::left, true}}));
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(poll(), (std::vector<Change>{{PadButton::a, false}}));
    pad.button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    EXPECT_TRUE(poll().empty()) << "a button without a place is not told";

    pad.detach();
    EXPECT_EQ(poll(), (std::vector<Change>{{PadButton::left, false}})) << "what it held is let go";
}

TEST_F(GamepadsTest, TheStickPressesADirectionPastAThresholdWithoutChattering) {
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    poll();
    const struct {
        int16_t x;
        std::vector<Change> told;
    } steps[] = {
        {10000, {}},                                          // short of pressing
        {14000, {{PadButton::right, true}}},                  // past 40%
        {10000, {}},                                          // between: still held
        {7000, {{PadButton::right, false}}},                  // below 25%: let go
        {-20000, {{PadButton::left, true}}},                  // the other way
        {20000, {{PadButton::left, false}, {PadButton::right, true}}},  // straight across
    };
    for (const auto& step : steps) {
        pad.axis(SDL_CONTROLLER_AXIS_LEFTX, step.x);
        EXPECT_EQ(poll(), step.told) << step.x;
    }
}

TEST_F(GamepadsTest, TwoPadsCountAsOne) {
    VirtualPad first;
    VirtualPad second;
    ASSERT_TRUE(first.attached() && second.attached()) << SDL_GetError();
    poll();
    first.button(SDL_CONTROLLER_BUTTON_START, true);
    second.button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_EQ(poll(), (std::vector<Change>{{PadButton::start, true}}));
    first.button(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_TRUE(poll().empty()) << "the other pad still holds it";
    second.detach();
    EXPECT_EQ(poll(), (std::vector<Change>{{PadButton::start, false}}));
}

}  // namespace
