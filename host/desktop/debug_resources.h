// The Debug window's resources: the Debug menu (after the program's other menus), the key that
// opens the window from the main window, the window's own description with its buttons, and
// the command ids of both.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace debug_command {

constexpr uint32_t WINDOW = 42001;  // open or close the Debug window
constexpr uint32_t PAUSE = 42002;
constexpr uint32_t CONTINUE = 42003;
constexpr uint32_t STEP_INTO = 42004;
constexpr uint32_t STEP_OVER = 42005;
constexpr uint32_t STEP_OUT = 42006;

}  // namespace debug_command

namespace resources {

constexpr const char* DEBUG_TITLE = "Pellanvortix Debugger";

platform::MenuItem debug_menu();
// F12 in the main window: no machine key uses it.
platform::Accelerator debug_window_key();
platform::ToolWindowDescription debug_window();

}  // namespace resources
