// Where the desktop program's main window puts things at its default size, for the tests that
// read its screen back under Xvfb.
#pragma once

namespace program_window {

constexpr const char* TITLE = "^Pellanvortix$";
constexpr int CLIENT_HEIGHT = 641;
// The doubled picture's place in the client area, not stretched: the screen window at
// (159, 103) and its border.
constexpr int PICTURE_LEFT = 160;
constexpr int PICTURE_TOP = 104;
constexpr int PICTURE_WIDTH = 640;
constexpr int PICTURE_HEIGHT = 400;

}  // namespace program_window
