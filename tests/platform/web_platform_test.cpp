// The page's platform layer with the machine over it: what the glue (web/web_main.cpp) relies on.
#include "platform/web/web_platform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/machine.h"
#include "host/sound_output.h"
#include "tests/support/temporary_directory.h"

namespace {

class WebPlatformTest : public ::testing::Test {
protected:
    platform::WebPlatform web{"/pellanvortix/"};
};

TEST_F(WebPlatformTest, MessageBoxesGoToThePageAndTakeItsAnswer) {
    struct Case {
        const char* name;
        bool hooked;
        bool page_says_yes;
        platform::Buttons buttons;
        platform::Answer expected;
    };
    const Case cases[] = {
        {"ok box, page shown", true, false, platform::Buttons::ok, platform::Answer::ok},
        {"yes/no box, page says yes", true, true, platform::Buttons::yes_no, platform::Answer::yes},
        {"yes/no box, page says no", true, false, platform::Buttons::yes_no, platform::Answer::no},
        {"ok box, no page", false, false, platform::Buttons::ok, platform::Answer::ok},
        {"yes/no box, no page", false, true, platform::Buttons::yes_no, platform::Answer::no},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::string> shown;
        web.show_message = nullptr;
        if (c.hooked) {
            web.show_message = [&](const std::string& caption, const std::string& text, bool yes_no) {
                shown = caption + "|" + text + "|" + (yes_no ? "yes/no" : "ok");
                return c.page_says_yes;
            };
        }
        const platform::Answer answer =
            web.message_box(platform::Window::main, "Fail Loading", "Pellanvortix", c.buttons, platform::Icon::none);
        EXPECT_EQ(answer, c.expected);
        if (c.hooked) {
            EXPECT_EQ(shown, std::string("Pellanvortix|Fail Loading|") +
                                 (c.buttons == platform::Buttons::yes_no ? "yes/no" : "ok"));
        }
    }
}

// No wave output is opened, so a sound output over this platform stays closed; the samples
// still reach the sound stream's tap, which the page plays.
TEST_F(WebPlatformTest, SoundIsMadeWithoutAWaveOutput) {
    TemporaryDirectory directory;
    ASSERT_FALSE(directory.path.empty());
    IgnoredEvents events;
    Machine machine(MachinePaths::in(directory.path.string() + "/"), events);
    machine.power_on();
    Settings settings;
    machine.apply_settings(settings);
    SoundOutput output(web, *machine.sound);
    EXPECT_EQ(output.opened, 0);
    size_t samples = 0;
    machine.sound->sample_tap = [&](const int16_t*, size_t count) { samples += count; };
    machine.clock.emulated_time_us = 100'000;
    machine.sound->generate_to_now(*machine.memory->timer);
    EXPECT_EQ(samples, size_t{4800});
}

}  // namespace
