#include "host/desktop/screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "display/display.h"
#include "host/png_writer.h"

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A line `XDG_PICTURES_DIR="$HOME/Pictures"`: the value with $HOME put in, or "" for none.
std::string pictures_in_user_dirs(const std::string& home) {
    const std::string config = environment("XDG_CONFIG_HOME").empty() ? home + "/.config" : environment("XDG_CONFIG_HOME");
    std::ifstream file(config + "/user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(file, line);) {
        if (line.compare(0, key.size(), key) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        // The desktop's way of saying there is no such folder.
        if (value.empty() || value[0] != '/' || value == home || value == home + "/") return {};
        return value;
    }
    return {};
}

}  // namespace

std::string pictures_folder() {
    const std::string home = environment("HOME");
    std::string folder = pictures_in_user_dirs(home);
    if (folder.empty()) folder = home + "/Pictures";
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string screenshot_name(std::time_t when) {
    char stamp[32];
    std::tm local{};
    localtime_r(&when, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return std::string("pellanvortix-") + stamp + ".png";
}

bool save_screenshot(const DISPLAY& display, std::string& path_or_error) {
    const std::string folder = pictures_folder();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        path_or_error = "cannot make the folder " + folder + ": " + error.message();
        return false;
    }
    // Two shots within a second get the same time: the later one a number after it. "x" opens
    // only a file that is not there yet.
    const std::string name = screenshot_name(std::time(nullptr));
    const std::string stem = folder + name.substr(0, name.size() - 4);
    std::FILE* out = nullptr;
    std::string path;
    for (int number = 1; !out && number < 100; ++number) {
        path = number == 1 ? stem + ".png" : stem + "-" + std::to_string(number) + ".png";
        out = std::fopen(path.c_str(), "wbx");
        if (!out && errno != EEXIST) break;
    }
    if (!out) {
        path_or_error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool written = write_png_bottom_up(out, display.pixels(), DISPLAY::width, DISPLAY::height);
    if (std::fclose(out) != 0 || !written) {
        std::remove(path.c_str());
        path_or_error = "cannot write " + path;
        return false;
    }
    path_or_error = path;
    return true;
}
