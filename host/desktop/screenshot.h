// The Screenshot command: the frame buffer as a PNG in the user's pictures folder, under a name
// of the time it was taken, never over an existing file.
#pragma once

#include <ctime>
#include <string>

class DISPLAY;

// The user's pictures folder as the desktop names it: XDG_PICTURES_DIR in user-dirs.dirs (in
// $XDG_CONFIG_HOME, or ~/.config), as xdg-user-dir reads it; else ~/Pictures. With its '/'.
std::string pictures_folder();

// "pellanvortix-YYYYMMDD-HHMMSS.png" of the local time.
std::string screenshot_name(std::time_t when);

// Writes the picture into the folder (made if missing). Answers the path written, or false
// with error saying why not.
bool save_screenshot(const DISPLAY& display, std::string& path_or_error);
