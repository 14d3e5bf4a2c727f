// A small program over the desktop platform layer for the tests under Xvfb: a main window with
// a small menu and two accelerators, a screen window showing a known picture, and every
// message its procedures receive printed on standard output, one line each.
//
//     platform_smoke [--stretch | --title TITLE | --tool]
//
// With --title it is only another window to take the focus. With --tool a tool window comes
// too: two buttons over a client area with a known picture in it, its messages printed with
// "TOOL" before them.
// Command 2 (the menu's Exit, Alt+F4) and the close button end it with exit code 0.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/desktop_platform.h"

namespace {

using platform::Message;
using platform::Window;

constexpr int32_t PICTURE_WIDTH = 320;
constexpr int32_t PICTURE_HEIGHT = 200;
constexpr uint32_t EXIT_COMMAND = 2;
constexpr uint32_t ABOUT_COMMAND = 3;

// Display line y of the picture, left to right: every pixel tells its own position.
uint32_t picture_pixel(int32_t x, int32_t y) {
    return static_cast<uint32_t>(((x & 0xFF) << 16) | ((y & 0xFF) << 8) | (((x >> 8) << 7) | 0x40));
}

// The tool window's picture, drawn at TOOL_PICTURE_X, TOOL_PICTURE_Y at twice its size.
constexpr int32_t TOOL_PICTURE_X = 10;
constexpr int32_t TOOL_PICTURE_Y = 20;
constexpr int32_t TOOL_PICTURE_SIZE = 8;
uint32_t tool_picture_pixel(int32_t x, int32_t y) { return static_cast<uint32_t>(0x100000 * (x + 1) + 0x10 * (y + 1)); }

std::vector<uint32_t> top_down_tool_picture() {
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < TOOL_PICTURE_SIZE; ++y) {
        for (int32_t x = 0; x < TOOL_PICTURE_SIZE; ++x) pixels.push_back(tool_picture_pixel(x, y));
    }
    return pixels;
}

platform::ToolWindowDescription tool_description() {
    return {"Pellanvortix tool test", 400, 200, 0x102030, {{11, "One"}, {12, "Two"}}};
}

std::vector<uint32_t> bottom_up_picture() {
    std::vector<uint32_t> pixels(static_cast<size_t>(PICTURE_WIDTH * PICTURE_HEIGHT));
    for (int32_t y = 0; y < PICTURE_HEIGHT; ++y) {
        for (int32_t x = 0; x < PICTURE_WIDTH; ++x) {
            pixels[static_cast<size_t>((PICTURE_HEIGHT - 1 - y) * PICTURE_WIDTH + x)] = picture_pixel(x, y);
        }
    }
    return pixels;
}

platform::MainWindowDescription description(const std::string& title) {
    platform::MainWindowDescription window;
    window.title = title;
    window.client_width = 960;
    window.client_height = 641;
    window.background_rgb = 0x202020;
    window.menu = {{0, "&Control", false, false,
                    {{100, "C&heck me", false, false, {}},
                     {101, "&Gray", false, true, {}},
                     {0, "", false, false, {}},
                     {EXIT_COMMAND, "E&xit", false, false, {}}}}};
    window.accelerators = {{platform::Accelerator::Key::character, '/', true, ABOUT_COMMAND},
                           {platform::Accelerator::Key::virtual_key, 0x73, true, EXIT_COMMAND}};
    window.icon.size = 16;
    window.icon.pixels.assign(16 * 16, 0x3060C0);
    return window;
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string hex(uintptr_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
    return text;
}

class SmokeProgram {
public:
    SmokeProgram(platform::Platform& desktop, std::string window_title, bool stretched, bool tool_window)
        : layer(desktop), title(std::move(window_title)), stretch(stretched), tool(tool_window) {}

    int run() {
        if (!layer.create_main_window(description(title), [this](const Message& m) { return main_procedure(m); })) return 1;
        layer.create_screen_window([this](const Message& m) { return screen_procedure(m); });
        layer.show_window(Window::main);
        layer.show_window(Window::screen);
        if (tool) layer.create_tool_window(tool_description(), [this](const Message& m) { return tool_procedure(m); });
        say("READY");
        for (;;) {
            if (!layer.message_waiting()) {
                layer.sleep_ms(1);
                continue;
            }
            Message message;
            if (!layer.get_message(message)) return static_cast<int>(message.lparam);
            layer.dispatch_message(message);
        }
    }

private:
    intptr_t main_procedure(const Message& m) {
        switch (m.id) {
            case platform::WM_CREATE:
                layer.check_menu_item(100, true);
                say("CREATE");
                return 0;
            case platform::WM_KEYDOWN:
            case platform::WM_KEYUP:
            case platform::WM_SYSKEYDOWN:
            case platform::WM_SYSKEYUP:
                say(key_name(m.id) + " " + hex(m.wparam) + " rshift=" + (layer.right_shift_down() ? "1" : "0"));
                return 0;
            case platform::WM_COMMAND:
                say("COMMAND " + std::to_string(m.wparam & 0xFFFF));
                if ((m.wparam & 0xFFFF) == EXIT_COMMAND) layer.destroy_window(Window::main);
                return 0;
            case platform::WM_PAINT:
                layer.draw_text({0, 609, 960, 641}, "Status line", 0x00FF00, 0x202020);
                return 0;
            case platform::WM_INITMENUPOPUP:
                say("INITMENUPOPUP");
                return 0;
            case platform::WM_EXITMENULOOP:
                say("EXITMENULOOP");
                return 0;
            case platform::WM_KILLFOCUS:
                say("KILLFOCUS");
                return 0;
            case platform::WM_DROPFILES:
                say("DROPFILES " + m.path);
                return 0;
            case platform::WM_CLOSE:
                say("CLOSE");
                return layer.default_window_procedure(m);
            case platform::WM_DESTROY:
                say("DESTROY");
                layer.post_quit(0);
                return 0;
            default:
                return layer.default_window_procedure(m);
        }
    }

    intptr_t screen_procedure(const Message& m) {
        if (m.id == platform::WM_CREATE) {
            const platform::Rect client = layer.client_rect(Window::main);
            if (stretch) {
                blit_width = client.width();
                blit_height = 600;
                layer.set_window_pos(Window::screen, 0, 0, client.width() + 2, 602);
            } else {
                layer.set_window_pos(Window::screen, (client.width() - 642) / 2, (client.height() - 434) / 2, 642, 402);
            }
        } else if (m.id == platform::WM_PAINT) {
            layer.stretch_pixels(picture.data(), PICTURE_WIDTH, PICTURE_HEIGHT, blit_width, blit_height);
        }
        return 0;
    }

    intptr_t tool_procedure(const Message& m) {
        switch (m.id) {
            case platform::WM_KEYDOWN: say("TOOL KEYDOWN " + hex(m.wparam)); return 0;
            case platform::WM_CHAR: say("TOOL CHAR " + std::string(1, static_cast<char>(m.wparam))); return 0;
            case platform::WM_COMMAND: say("TOOL COMMAND " + std::to_string(m.wparam & 0xFFFF)); return 0;
            case platform::WM_LBUTTONDOWN:
                say("TOOL CLICK " + std::to_string(m.lparam & 0xFFFF) + "," + std::to_string(m.lparam >> 16 & 0xFFFF));
                return 0;
            case platform::WM_PAINT:
                layer.draw_picture(TOOL_PICTURE_X, TOOL_PICTURE_Y, tool_picture.data(), TOOL_PICTURE_SIZE, TOOL_PICTURE_SIZE, 2);
                return 0;
            default: return layer.default_window_procedure(m);
        }
    }

    static std::string key_name(uint32_t id) {
        switch (id) {
            case platform::WM_KEYDOWN: return "KEYDOWN";
            case platform::WM_KEYUP: return "KEYUP";
            case platform::WM_SYSKEYDOWN: return "SYSKEYDOWN";
            default: return "SYSKEYUP";
        }
    }

    platform::Platform& layer;
    std::string title;
    bool stretch;
    bool tool;
    std::vector<uint32_t> tool_picture = top_down_tool_picture();
    int32_t blit_width = 640;
    int32_t blit_height = 400;
    std::vector<uint32_t> picture = bottom_up_picture();
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool stretch = !arguments.empty() && arguments[0] == "--stretch";
    const std::string title =
        arguments.size() == 2 && arguments[0] == "--title" ? arguments[1] : "Pellanvortix platform test";
    std::string error;
    std::unique_ptr<platform::DesktopPlatform> desktop = platform::DesktopPlatform::open(error);
    if (!desktop) {
        std::fprintf(stderr, "platform_smoke: %s\n", error.c_str());
        return 2;
    }
    platform::install(desktop.get());
    const bool tool = !arguments.empty() && arguments[0] == "--tool";
    const int exit_code = SmokeProgram(*desktop, title, stretch, tool).run();
    platform::install(nullptr);
    return exit_code;
}
