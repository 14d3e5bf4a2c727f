// Programs started as a user starts them, on the X display the test runs on, and what xdotool
// and ImageMagick tell of their windows.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"

extern char** environ;

namespace window_test {

using namespace std::chrono_literals;

// A screenshot as 0x00RRGGBB pixels, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
};

// Binary PPM (P6, 8 bits), as ImageMagick writes it.
inline Picture read_ppm(const std::string& path) {
    Picture picture;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> picture.width >> picture.height >> maximum;
    in.get();
    if (magic != "P6" || maximum != 255 || picture.width <= 0 || picture.height <= 0) return {};
    std::vector<unsigned char> rgb(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3);
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    if (!in) return {};
    picture.pixels.resize(rgb.size() / 3);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = static_cast<uint32_t>(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
    }
    return picture;
}

// A character generator whose glyph c shows c on each of its 8 lines: a character cell shows its
// code as pixels, so that a test program can show bytes on the screen for a test to read.
inline std::vector<uint8_t> byte_pattern_font() {
    std::vector<uint8_t> font(4096);
    for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<uint8_t>((i / 8) & 0xFF);
    return font;
}

// The command's standard output; empty when it fails.
inline std::string shell_output(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
        if (pclose(pipe) != 0) output.clear();
    }
    return output;
}

inline bool shell(const std::string& command) { return std::system(command.c_str()) == 0; }

class Program {
public:
    // Starts `path` with `arguments`, the environment plus `environment` ("NAME=value"), and its
    // standard output and error going to files named from `log_prefix`.
    Program(const std::string& path, const std::vector<std::string>& arguments, const std::string& log_prefix,
            const std::vector<std::string>& environment = {})
        : out_path(log_prefix + ".out"), err_path(log_prefix + ".err") {
        std::vector<std::string> argv_text{path};
        argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
        std::vector<std::string> env_text(environment);
        for (char** entry = environ; *entry; ++entry) {
            const std::string inherited(*entry);
            const std::string name = inherited.substr(0, inherited.find('=') + 1);
            const bool replaced = std::any_of(environment.begin(), environment.end(), [&](const std::string& given) {
                return given.compare(0, name.size(), name) == 0;
            });
            if (!replaced) env_text.push_back(inherited);
        }
        std::vector<char*> argv_pointers = pointers(argv_text);
        std::vector<char*> env_pointers = pointers(env_text);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv_pointers.data(), env_pointers.data()) != 0) pid = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Program() {
        if (pid > 0 && !exit_code) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool started() const { return pid > 0; }
    std::string output() const { return read_text(out_path); }
    std::string errors() const { return read_text(err_path); }

    // Whether standard output has shown `text` (after its first `from` characters) within the
    // time given.
    bool wait_for_output(const std::string& text, std::chrono::milliseconds limit = 10s, size_t from = 0) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        do {
            if (output().find(text, from) != std::string::npos) return true;
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }

    // The exit code once the program has ended; nothing if it still runs after the time given
    // or was ended by a signal.
    std::optional<int> wait_exit(std::chrono::milliseconds limit = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!exit_code && pid > 0) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            std::this_thread::sleep_for(20ms);
        }
        if (exit_code && *exit_code >= 0) return exit_code;
        return std::nullopt;
    }

    void send_signal(int signal_number) const {
        if (pid > 0) kill(pid, signal_number);
    }

private:
    static std::vector<char*> pointers(std::vector<std::string>& texts) {
        std::vector<char*> result;
        for (std::string& text : texts) result.push_back(text.data());
        result.push_back(nullptr);
        return result;
    }

    std::string out_path;
    std::string err_path;
    pid_t pid = 0;
    std::optional<int> exit_code;
};

// The visible window whose title matches the regular expression `title`, once it is there.
inline std::string find_window(const std::string& title) {
    std::istringstream ids(shell_output("timeout 10 xdotool search --sync --onlyvisible --name " + shell_quoted(title)));
    std::string id;
    ids >> id;
    return id;
}

struct Geometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline Geometry window_geometry(const std::string& window) {
    Geometry geometry;
    std::istringstream lines(shell_output("xdotool getwindowgeometry --shell " + window));
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = line.substr(0, equals);
        const int value = std::atoi(line.c_str() + equals + 1);
        if (name == "X") geometry.x = value;
        if (name == "Y") geometry.y = value;
        if (name == "WIDTH") geometry.width = value;
        if (name == "HEIGHT") geometry.height = value;
    }
    return geometry;
}

// What the window shows now, read back from the X server. A window just mapped may not be
// readable yet: a few tries.
inline Picture capture(const std::string& window, const std::string& path) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (shell("import -window " + window + " -depth 8 ppm:" + shell_quoted(path))) return read_ppm(path);
        std::this_thread::sleep_for(100ms);
    }
    return {};
}

// Keyboard focus to the window, then keys as a user types them (xdotool's events sent to a
// window directly are marked synthetic, and GTK ignores those).
inline bool focus(const std::string& window) { return shell("xdotool windowfocus --sync " + window); }
inline bool xdotool(const std::string& arguments) { return shell("xdotool " + arguments); }

}  // namespace window_test
