#include "host/desktop/debug_resources.h"

#include "host/desktop/debug_layout.h"

namespace resources {

namespace {
constexpr uint32_t VK_F12 = 0x7B;
}  // namespace

platform::MenuItem debug_menu() {
    const auto item = [](uint32_t id, const char* text) { return platform::MenuItem{id, text, false, false, {}}; };
    return {0,
            "Debug(&G)",
            false,
            false,
            {item(debug_command::WINDOW, "Debug window (Alt+F12)(&D)"), platform::MenuItem{},
             item(debug_command::PAUSE, "Pause(&P)"), item(debug_command::CONTINUE, "Continue(&C)"),
             item(debug_command::STEP_INTO, "Step(&S)"), item(debug_command::STEP_OVER, "Step over(&O)"),
             item(debug_command::STEP_OUT, "Step out(&U)")}};
}

// With Alt: F12 alone takes a screenshot.
platform::Accelerator debug_window_key() {
    return {platform::Accelerator::Key::virtual_key, VK_F12, true, debug_command::WINDOW};
}

platform::ToolWindowDescription debug_window() {
    return {DEBUG_TITLE,
            debug_layout::CLIENT_WIDTH,
            debug_layout::CLIENT_HEIGHT,
            debug_layout::BACKGROUND_RGB,
            {{debug_command::PAUSE, "Pause (F6)"},
             {debug_command::STEP_INTO, "Step (F11)"},
             {debug_command::STEP_OVER, "Step over (F10)"},
             {debug_command::STEP_OUT, "Step out (F12)"},
             {debug_command::CONTINUE, "Continue (F5)"}}};
}

}  // namespace resources
