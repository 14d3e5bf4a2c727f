// The machine's events as the page gets them (web/page_events.h), over the page's platform
// layer: built natively, so these run without a browser.
#include "web/page_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/machine.h"
#include "platform/web/web_platform.h"
#include "tape/data_recorder.h"
#include "tests/support/temporary_directory.h"

namespace {

class PageEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(directory.path.empty());
        web.show_message = [this](const std::string& caption, const std::string& text, bool) {
            shown.push_back(caption + ": " + text);
            return false;
        };
    }

    TemporaryDirectory directory;
    platform::WebPlatform web{directory.path.string() + "/"};
    PageEvents events{web};
    std::vector<std::string> shown;
};

// A refused tape is said through the page at once; the recorder's notices wait for the glue,
// in order, and are taken once.
TEST_F(PageEventsTest, TapeMessagesAreShownAndNoticesWaitForTheGlue) {
    Machine machine(MachinePaths::in(directory.path.string() + "/"), events);
    machine.power_on();
    directory.write("empty.mzt", std::vector<uint8_t>{});
    EXPECT_FALSE(machine.memory->tape.insert_read_tape(directory.file("empty.mzt")));
    EXPECT_EQ(shown, std::vector<std::string>{"Pellanvortix: Too big or zero size"});

    directory.write("short.mzt", std::vector<uint8_t>(20, 0x01));
    ASSERT_TRUE(machine.memory->tape.insert_read_tape(directory.file("short.mzt")));
    machine.memory->tape.tape_read_header(0, 0, 0);
    const std::vector<int32_t> notices = events.take_notices();
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), DataRecorder::TAPE_AT_TOP);
    EXPECT_TRUE(events.take_notices().empty());
}

// A faulty key-assign file beside the ROM images is said when the machine is reset.
TEST_F(PageEventsTest, KeyAssignFaultIsShown) {
    directory.write("ka.txt", std::string(21, '0') + "\r\n");
    Machine machine(MachinePaths::in(directory.path.string() + "/"), events);
    machine.power_on();
    EXPECT_EQ(shown, std::vector<std::string>{"ERROR: Line 1 is too long in ka.txt"});
}

}  // namespace
