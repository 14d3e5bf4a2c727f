// The platform layer on a Linux desktop: windows, menus, painting, dialogs and keys over GTK 3
// with cairo, the wave output over SDL2's audio subsystem, all on the one thread that runs the
// message loop. Desktop events are dispatched one per get_message, and GTK's handlers call the
// window procedures directly with the matching message.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/key_codes.h"
#include "platform/desktop/modal_stack.h"
#include "platform/desktop/sdl_gamepads.h"
#include "platform/desktop/sdl_wave_output.h"
#include "platform/platform.h"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkPixbuf GdkPixbuf;
typedef struct _cairo cairo_t;
typedef struct _PangoFontDescription PangoFontDescription;

namespace platform::desktop {

class MenuBar;

// The names the desktop shows: in the mixer, the window list and the process list.
constexpr const char* APPLICATION_NAME = "Pellanvortix";
constexpr const char* PROGRAM_NAME = "pellanvortix";
// The exit code when no display can be opened, or the one in use goes away.
constexpr int DISPLAY_EXIT_CODE = 2;

}  // namespace platform::desktop

namespace platform {

class DesktopPlatform final : public Platform {
public:
    // Connects to the desktop. Null with a one-line reason when no display can be opened.
    static std::unique_ptr<DesktopPlatform> open(std::string& error);
    // When the connection to the display is lost the program cannot go on: it says so in one
    // line on standard error, runs last_duties and ends with DISPLAY_EXIT_CODE.
    static void when_display_lost(std::function<void()> last_duties);
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    std::string executable_path() override;
    uint64_t tick_count_ms() override;
    void sleep_ms(uint32_t ms) override;

    void post_message(const Message& message) override;
    bool message_waiting() override;
    void wait_message(uint32_t timeout_ms) override;
    bool get_message(Message& message) override;
    void post_quit(int exit_code) override;
    void dispatch_message(const Message& message) override;

    bool create_main_window(const MainWindowDescription& description, WindowProcedure procedure) override;
    bool create_screen_window(WindowProcedure procedure) override;
    bool create_tool_window(const ToolWindowDescription& description, WindowProcedure procedure) override;
    void show_window(Window window) override;
    void destroy_window(Window window) override;
    intptr_t default_window_procedure(const Message& message) override;
    Rect client_rect(Window window) override;
    void set_window_pos(Window window, int32_t x, int32_t y, int32_t width, int32_t height) override;
    void set_client_size(int32_t width, int32_t height) override;
    void set_fullscreen(bool on) override;
    bool fullscreen() override { return is_fullscreen; }
    void invalidate(Window window, bool erase) override;
    void update_window(Window window) override;

    void check_menu_item(uint32_t id, bool checked) override;
    void enable_menu_item(uint32_t id, bool enabled) override;
    void set_menu_item_text(uint32_t id, const std::string& text) override;
    void open_menu_bar() override;
    void show_menu_item(uint32_t id, bool shown) override;
    std::string clipboard_text() override;

    void draw_text(const Rect& rect, const std::string& text, uint32_t text_rgb, uint32_t background_rgb) override;
    void stretch_pixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t dest_width,
                        int32_t dest_height) override;
    void draw_picture(int32_t x, int32_t y, const uint32_t* pixels, int32_t width, int32_t height,
                      int32_t scale) override;

    int32_t run_dialog(const DialogDescription& description, Window owner, DialogProcedure procedure) override;
    Answer message_box(Window owner, const std::string& text, const std::string& caption, Buttons buttons,
                       Icon icon) override;
    bool open_file_dialog(FileDialog& dialog) override;
    bool save_file_dialog(FileDialog& dialog) override;

    bool right_shift_down() override { return right_shift; }

    bool wave_open(const WaveFormat& format) override;
    bool wave_prepare(WaveBuffer& buffer) override;
    bool wave_write(WaveBuffer& buffer) override;
    bool wave_unprepare(WaveBuffer& buffer) override;
    WaveResult wave_reset() override;
    WaveResult wave_close() override;

private:
    explicit DesktopPlatform(bool evdev_keycodes);

    struct ScreenWindow {
        WindowProcedure procedure;
        Rect placement;  // in the main client area, border included
        bool visible = false;
        bool alive = true;
    };
    struct ToolWindow {
        ToolWindowDescription description;
        WindowProcedure procedure;
        GtkWidget* window = nullptr;
        GtkWidget* client = nullptr;
    };

    // GTK's handlers, turned into window messages.
    void on_draw(cairo_t* cr);
    void on_key(uint32_t keyval, uint16_t hardware_keycode, uint32_t modifiers, bool down);
    void on_focus_out();
    void on_drop(const std::string& uri_list);
    void on_close_button();
    void on_menu_command(uint32_t id);
    void on_signal();
    void on_client_allocated(int32_t width, int32_t height);
    void post_gamepad_changes();
    void on_tool_key(uint32_t keyval, uint16_t hardware_keycode, bool down);
    void on_tool_draw(cairo_t* cr);
    void destroy_tool_window();

    void deliver(Window window, uint32_t id, uintptr_t wparam = 0, intptr_t lparam = 0);
    std::optional<uint32_t> accelerator_command(uint32_t keyval, uint8_t virtual_key, uint32_t modifiers) const;
    Rect screen_area() const;
    void post_finished_wave_buffers();
    void paint(Window window, cairo_t* cr);
    GtkWidget* dialog_parent(Window owner) const;
    void take_focus_for_modal();

    desktop::KeyTranslator keys;
    desktop::SdlWaveOutput wave;
    desktop::SdlGamepads gamepads;
    uint64_t gamepads_polled_ms = 0;
    bool told_no_sound = false;  // the missing sound device is reported once
    std::deque<Message> posted;
    std::optional<int> quit_code;
    std::vector<unsigned> signal_sources;

    MainWindowDescription main_description;
    WindowProcedure main_procedure;
    GtkWidget* main_window = nullptr;
    GtkWidget* client_area = nullptr;
    GdkPixbuf* icon = nullptr;
    std::unique_ptr<desktop::MenuBar> menu_bar;
    std::optional<ScreenWindow> screen;
    std::optional<ToolWindow> tool;
    desktop::ModalStack modals;
    bool main_alive = false;
    Rect client;  // the client area's size now
    bool is_fullscreen = false;
    PangoFontDescription* font = nullptr;

    bool right_shift = false;
    cairo_t* painting = nullptr;  // the window being painted, for draw_text and stretch_pixels
};

}  // namespace platform
