// The headless implementation of the platform layer: posted messages in a queue, windows and
// menus as recorded state, painting recorded, message boxes, file dialogs and modal dialogs
// answered from a script and recorded, a tick counter that a test advances (or the real clock),
// and a wave output whose buffers are "played" on demand.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

class HeadlessPlatform : public Platform {
public:
    struct MessageBoxRecord {
        Window owner;
        std::string text;
        std::string caption;
        Buttons buttons;
        Icon icon;
    };
    struct FileDialogRecord {
        bool save;
        FileDialog dialog;  // as the caller filled it in
    };
    struct WindowRecord {
        bool created = false;
        bool visible = false;
        bool invalid = false;
        bool erase = false;  // the last invalidation asked for the background to be erased
        int32_t invalidations = 0;
        Rect placement;  // x, y and outer size as set_window_pos gave them
        WindowProcedure procedure;
    };
    struct TextDrawing {
        Rect rect;
        std::string text;
        uint32_t text_rgb;
        uint32_t background_rgb;
    };
    struct Stretch {
        const uint32_t* pixels;
        int32_t width;
        int32_t height;
        int32_t dest_width;
        int32_t dest_height;
    };
    struct PictureDrawing {
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        int32_t scale;
        std::vector<uint32_t> pixels;
    };
    // What a scripted user does in a modal dialog: press a button, or move a slider to a value.
    struct DialogAction {
        enum class Kind { command, slider } kind = Kind::command;
        int32_t id = 0;
        int32_t value = 0;
    };
    struct DialogRecord {
        DialogDescription description;
        Window owner = Window::none;
        std::map<int32_t, std::string> texts;  // item texts as they stood at the end
        struct Slider {
            int32_t minimum = 0;
            int32_t maximum = 0;
            int32_t tick_frequency = 0;
            int32_t page_size = 0;
            int32_t position = 0;
        };
        std::map<int32_t, Slider> sliders;
        std::optional<Rect> moved_to;  // where the procedure moved the dialog, in screen coordinates
        int32_t end_code = 0;
    };

    std::string executable_path() override;
    uint64_t tick_count_ms() override;
    void sleep_ms(uint32_t ms) override;

    void post_message(const Message& message) override;
    bool message_waiting() override;
    // With the scripted clock the time waited passes at once; with the real one it is slept.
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
    void show_menu_item(uint32_t id, bool shown) override { menu_shown[id] = shown; }
    std::string clipboard_text() override { return clipboard; }

    void draw_text(const Rect& rect, const std::string& text, uint32_t text_rgb, uint32_t background_rgb) override;
    void stretch_pixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t dest_width,
                        int32_t dest_height) override;
    void draw_picture(int32_t x, int32_t y, const uint32_t* pixels, int32_t width, int32_t height,
                      int32_t scale) override;

    int32_t run_dialog(const DialogDescription& description, Window owner, DialogProcedure procedure) override;
    Answer message_box(Window owner, const std::string& text, const std::string& caption,
                       Buttons buttons, Icon icon) override;
    bool open_file_dialog(FileDialog& dialog) override;
    bool save_file_dialog(FileDialog& dialog) override;

    bool right_shift_down() override { return right_shift; }

    bool wave_open(const WaveFormat& format) override;
    bool wave_prepare(WaveBuffer& buffer) override;
    bool wave_write(WaveBuffer& buffer) override;
    bool wave_unprepare(WaveBuffer& buffer) override;
    WaveResult wave_reset() override;
    WaveResult wave_close() override;

    // Completes the oldest queued wave buffer: marks it done, records its samples and posts
    // MM_WOM_DONE to the main window. False when nothing is queued.
    bool play_next_buffer();

    // Delivers WM_PAINT to the window now, as the desktop does when it shows it, and answers the
    // text lines drawn.
    std::vector<TextDrawing> paint(Window window);

    // --- what a test or the runner sets ---
    std::string executable = "";          // empty: the real /proc/self/exe
    bool real_clock = false;              // true: tick_count_ms follows the monotonic clock
    uint64_t ticks = 0;                   // the scripted tick counter
    bool right_shift = false;
    bool echo_message_boxes = false;      // print "[CAPTION] TEXT" on standard error
    std::deque<Answer> message_box_answers;  // empty: OK, or No for a Yes/No box
    std::deque<std::optional<std::string>> file_dialog_answers;  // empty or nullopt: cancelled
    // One script per dialog run, in order; a dialog whose script ends is closed as Escape does.
    std::deque<std::vector<DialogAction>> dialog_scripts;
    bool main_window_fails = false;
    Rect main_client{0, 0, 960, 641};
    Rect screen_size{0, 0, 1920, 1080};  // the client area in fullscreen
    std::string clipboard;
    Rect dialog_screen_origin{0, 0, 0, 0};  // where a dialog first appears, in screen coordinates
    bool wave_open_fails = false;
    bool wave_write_fails = false;
    bool keep_played_samples = true;      // false: played buffers leave nothing behind

    // --- what a test reads ---
    std::vector<MessageBoxRecord> message_boxes;
    std::vector<FileDialogRecord> file_dialogs;
    std::vector<DialogRecord> dialogs;
    std::deque<Message> messages;
    std::optional<int> quit_code;
    MainWindowDescription main_description;
    ToolWindowDescription tool_description;
    std::map<Window, WindowRecord> windows;
    std::map<uint32_t, bool> menu_checked;
    std::map<uint32_t, bool> menu_enabled;
    std::map<uint32_t, std::string> menu_texts;  // item texts as the program last set them
    int32_t menu_bar_openings = 0;
    std::map<uint32_t, bool> menu_shown;  // items the program showed or hid
    bool is_fullscreen = false;
    std::vector<TextDrawing> texts_drawn;  // by every paint, in order
    std::vector<Message> defaulted;  // every message handed to the default window procedure
    std::vector<Stretch> stretches;
    std::vector<PictureDrawing> pictures_drawn;  // by every paint, in order
    bool wave_is_open = false;
    WaveFormat wave_format;
    std::deque<WaveBuffer*> wave_queue;
    std::vector<int16_t> wave_played;  // every sample of every played buffer, in order, if kept
    int wave_resets = 0;

private:
    void take_focus_for_modal();

    Rect windowed_client;  // the client area before fullscreen
    bool answer_file_dialog(bool save, FileDialog& dialog);
    bool create_window(Window window, WindowProcedure procedure);
    void record_menu(const std::vector<MenuItem>& items);
    std::optional<Window> invalid_window() const;
};

}  // namespace platform
