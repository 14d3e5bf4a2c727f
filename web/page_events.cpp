#include "web/page_events.h"

#include "tape/data_recorder.h"

void PageEvents::tape_notice(int32_t code) {
    page.post_message(
        {platform::Window::main, platform::WM_COMMAND, static_cast<uintptr_t>(DataRecorder::TAPE_NOTIFY), code});
}

void PageEvents::tape_message(const std::string& text) {
    page.message_box(platform::Window::main, text, "Pellanvortix", platform::Buttons::ok, platform::Icon::none);
}

void PageEvents::key_assign_fault(const std::string& text) {
    page.message_box(platform::Window::none, text, "ERROR", platform::Buttons::ok, platform::Icon::none);
}

std::vector<int32_t> PageEvents::take_notices() {
    std::vector<int32_t> notices;
    platform::Message message;
    while (page.get_message(message)) {
        if (message.id == platform::WM_COMMAND &&
            static_cast<int32_t>(message.wparam & 0xFFFF) == DataRecorder::TAPE_NOTIFY) {
            notices.push_back(static_cast<int32_t>(message.lparam));
        }
    }
    return notices;
}
