// The page's platform layer with the machine over it: what the glue (web/web_main.cpp) relies on.
#include "platform/web/web_platform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/host_state.h"
#include "host/machine.h"
#include "tests/support/temporary_directory.h"

namespace {

class WebPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = HostState{};
        ASSERT_FALSE(directory.path.empty());
        platform::install(&web);
    }
    void TearDown() override { platform::install(nullptr); }

    TemporaryDirectory directory;
    platform::WebPlatform web{directory.path.string() + "/"};
};

// The machine finds its ROM images in the folder the page writes them to.
TEST_F(WebPlatformTest, MachineReadsItsFilesFromTheProgramDirectory) {
    directory.write("IPL.ROM", std::vector<uint8_t>{0xC3, 0x12, 0x34});
    Machine machine;
    EXPECT_EQ(host.program_directory, directory.path.string() + "/");
    EXPECT_EQ(machine.memory->rom_image[0], 0xC3);
    EXPECT_EQ(machine.memory->rom_image[2], 0x34);
}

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

// A refused tape is said through the page, and the recorder's notices wait for the glue in order.
TEST_F(WebPlatformTest, TapeMessagesAndNoticesReachThePage) {
    std::vector<std::string> shown;
    web.show_message = [&](const std::string&, const std::string& text, bool) {
        shown.push_back(text);
        return false;
    };
    Machine machine;
    machine.power_on();
    directory.write("empty.mzt", std::vector<uint8_t>{});
    EXPECT_FALSE(machine.memory->tape.insert_read_tape(directory.file("empty.mzt")));
    EXPECT_EQ(shown, std::vector<std::string>{"Too big or zero size"});

    directory.write("short.mzt", std::vector<uint8_t>(20, 0x01));
    ASSERT_TRUE(machine.memory->tape.insert_read_tape(directory.file("short.mzt")));
    machine.memory->tape.tape_read_header(0, 0, 0);
    platform::Message message;
    ASSERT_TRUE(web.get_message(message));
    EXPECT_EQ(message.id, platform::WM_COMMAND);
    EXPECT_EQ(message.wparam & 0xFFFF, static_cast<uintptr_t>(DataRecorder::TAPE_NOTIFY));
    EXPECT_EQ(message.lparam, DataRecorder::TAPE_AT_TOP);
    EXPECT_FALSE(web.get_message(message));
}

// No wave output is opened; the samples still reach the sound stream's tap, which the page plays.
TEST_F(WebPlatformTest, SoundIsMadeWithoutAWaveOutput) {
    Machine machine;
    machine.power_on();
    machine.apply_settings();
    EXPECT_EQ(machine.sound->opened, 0);
    size_t samples = 0;
    machine.sound->sample_tap = [&](const int16_t*, size_t count) { samples += count; };
    host.emulated_time_us = 100'000;
    machine.sound->generate_to_now(*machine.memory->timer);
    EXPECT_EQ(samples, size_t{4800});
}

}  // namespace
