#include "host/desktop/desktop_events.h"

#include "platform/platform.h"
#include "tape/data_recorder.h"

void DesktopEvents::tape_notice(int32_t code) {
    platform::current().post_message(
        {platform::Window::main, platform::WM_COMMAND, static_cast<uintptr_t>(DataRecorder::TAPE_NOTIFY), code});
}

void DesktopEvents::tape_message(const std::string& text) {
    platform::current().message_box(platform::Window::main, text, "Pellanvortix", platform::Buttons::ok,
                                    platform::Icon::none);
}

void DesktopEvents::key_assign_fault(const std::string& text) {
    platform::current().message_box(platform::Window::none, text, "ERROR", platform::Buttons::ok, platform::Icon::none);
}
