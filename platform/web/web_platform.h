// The platform layer of the page: the browser draws, plays and asks through its own page
// script, so here windows, menus, painting and dialogs do nothing, message boxes go to a hook
// that the page's glue sets, posted messages wait in a queue the glue reads, nothing ever waits
// or sleeps, and the wave output is not opened (the page plays the sound stream's samples as they
// are made, see web/web_main.cpp).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/platform.h"

namespace platform {

class WebPlatform final : public Platform {
public:
    // The folder the machine reads its ROM images and settings from and writes its settings to.
    explicit WebPlatform(std::string program_directory);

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
    void show_window(Window window) override;
    void destroy_window(Window window) override;
    intptr_t default_window_procedure(const Message& message) override;
    Rect client_rect(Window window) override;
    void set_window_pos(Window window, int32_t x, int32_t y, int32_t width, int32_t height) override;
    void invalidate(Window window, bool erase) override;
    void update_window(Window window) override;
    void set_client_size(int32_t width, int32_t height) override;
    void set_fullscreen(bool on) override;
    bool fullscreen() override { return false; }
    void open_menu_bar() override;
    bool create_tool_window(const ToolWindowDescription& description, WindowProcedure procedure) override;
    void show_menu_item(uint32_t id, bool shown) override;
    std::string clipboard_text() override { return {}; }

    void check_menu_item(uint32_t id, bool checked) override;
    void enable_menu_item(uint32_t id, bool enabled) override;
    void set_menu_item_text(uint32_t id, const std::string& text) override;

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

    // Shows a message box's text; a Yes/No box answers whether the user said yes. Unset: OK, No.
    std::function<bool(const std::string& caption, const std::string& text, bool yes_no)> show_message;
    // Set by the glue before it hands a Shift key to the keyboard.
    bool right_shift = false;

private:
    std::string directory;
    std::deque<Message> messages;
};

}  // namespace platform
