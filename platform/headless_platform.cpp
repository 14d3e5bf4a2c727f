#include "platform/headless_platform.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace platform {

namespace {

// A dialog as the headless platform runs it: what its procedure does to it is recorded.
class HeadlessDialog final : public DialogWindow {
public:
    // The record is held by reference and must outlive the dialog.
    HeadlessDialog(HeadlessPlatform::DialogRecord& dialog_record, Rect frame) : record(dialog_record), rect(frame) {}

    void set_item_text(int32_t id, const std::string& text) override { record.texts[id] = text; }
    void set_slider_range(int32_t id, int32_t minimum, int32_t maximum) override {
        record.sliders[id].minimum = minimum;
        record.sliders[id].maximum = maximum;
        // Setting the old position again clamps it to the new range: 0 under a range of 1 to 10
        // becomes 1.
        set_slider_position(id, record.sliders[id].position);
    }
    void set_slider_tick_frequency(int32_t id, int32_t frequency) override {
        record.sliders[id].tick_frequency = frequency;
    }
    void set_slider_position(int32_t id, int32_t position) override {
        HeadlessPlatform::DialogRecord::Slider& slider = record.sliders[id];
        // std::clamp needs its upper bound to be no less than its lower one. The inner max ensures
        // that while the range is reversed: with 5 and 0, the position is 5.
        slider.position = std::clamp(position, slider.minimum, std::max(slider.minimum, slider.maximum));
    }
    void set_slider_page_size(int32_t id, int32_t size) override { record.sliders[id].page_size = size; }
    int32_t slider_position(int32_t id) override { return record.sliders[id].position; }
    Rect window_rect() override { return rect; }
    void move(int32_t x, int32_t y) override {
        // The new rectangle is computed in full from the old width and height before it replaces
        // them.
        rect = {x, y, x + rect.width(), y + rect.height()};
        record.moved_to = rect;
    }
    // Only notes the end; run_dialog looks at the flag after the procedure returns. A second call
    // replaces the code.
    void end(int32_t code) override {
        record.end_code = code;
        ended = true;
    }

    bool ended = false;

private:
    HeadlessPlatform::DialogRecord& record;
    Rect rect;
};

// Dialog units to pixels, with the base units of a common 8-pixel-wide, 16-pixel-high font.
constexpr int32_t dialog_pixels_x(int32_t units) { return units * 8 / 4; }
// Multiplying first keeps small values: 3 units give 48 / 8 = 6 pixels, where dividing first would
// give 0.
constexpr int32_t dialog_pixels_y(int32_t units) { return units * 16 / 8; }

}  // namespace

std::string HeadlessPlatform::executable_path() {
    // A path set beforehand wins; otherwise Linux's link to the running program is read, and a
    // failure gives an empty string.
    if (!executable.empty()) return executable;
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

uint64_t HeadlessPlatform::tick_count_ms() {
    if (!real_clock) return ticks;
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void HeadlessPlatform::sleep_ms(uint32_t ms) {
    if (real_clock) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    } else {
        // Simulated time jumps ahead without waiting, so a loop that sleeps until a deadline still
        // gets there.
        ticks += ms;
    }
}

void HeadlessPlatform::post_message(const Message& message) { messages.push_back(message); }

bool HeadlessPlatform::message_waiting() {
    // A pending quit counts as waiting too, so that a loop which asks here first goes on to
    // get_message and learns of it.
    return !messages.empty() || quit_code.has_value() || invalid_window().has_value();
}

// As the desktop does: posted messages first, then the quit message, then a paint for a window
// that asked for one.
bool HeadlessPlatform::get_message(Message& message) {
    if (!messages.empty()) {
        message = messages.front();
        messages.pop_front();
        return true;
    }
    message = Message{};
    // The quit code is kept, so once the posted messages are used up, every later call answers
    // false again.
    if (quit_code) {
        message.lparam = *quit_code;
        return false;
    }
    const std::optional<Window> window = invalid_window();
    // This does not block: with nothing to deliver it answers false, as it does for quit.
    if (!window) return false;
    message.window = *window;
    message.id = WM_PAINT;
    return true;
}

void HeadlessPlatform::post_quit(int exit_code) { quit_code = exit_code; }

void HeadlessPlatform::dispatch_message(const Message& message) {
    auto window = windows.find(message.window);
    // Messages for a window not yet created, or already destroyed, are dropped.
    if (window == windows.end() || !window->second.created) return;
    // Cleared before the procedure runs, so an invalidate made while painting asks for another
    // paint. Left set, it would make get_message deliver WM_PAINT without end.
    if (message.id == WM_PAINT) window->second.invalid = false;
    if (window->second.procedure) window->second.procedure(message);
}

std::optional<Window> HeadlessPlatform::invalid_window() const {
    for (Window window : {Window::main, Window::screen, Window::tool}) {
        auto record = windows.find(window);
        if (record != windows.end() && record->second.created && record->second.invalid) return window;
    }
    return std::nullopt;
}

bool HeadlessPlatform::create_window(Window window, WindowProcedure procedure) {
    WindowRecord& record = windows[window];
    // A window created again starts afresh, without the placement or flags of its earlier life.
    record = WindowRecord{};
    // Both this flag and the procedure must be set before WM_CREATE is sent, or dispatch_message
    // would drop it.
    record.created = true;
    record.procedure = std::move(procedure);
    dispatch_message({window, WM_CREATE});
    return true;
}

void HeadlessPlatform::record_menu(const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        // Items with id 0 get no state of their own, but their submenus are still walked.
        if (item.id != 0) {
            menu_checked[item.id] = item.checked;
            menu_enabled[item.id] = !item.grayed;
        }
        record_menu(item.items);
    }
}

bool HeadlessPlatform::create_main_window(const MainWindowDescription& description, WindowProcedure procedure) {
    if (main_window_fails) return false;
    main_description = description;
    record_menu(description.menu);
    return create_window(Window::main, std::move(procedure));
}

bool HeadlessPlatform::create_screen_window(WindowProcedure procedure) {
    return create_window(Window::screen, std::move(procedure));
}

bool HeadlessPlatform::create_tool_window(const ToolWindowDescription& description, WindowProcedure procedure) {
    if (windows[Window::tool].created) return false;
    tool_description = description;
    if (!create_window(Window::tool, std::move(procedure))) return false;
    windows[Window::tool].visible = true;
    return true;
}

void HeadlessPlatform::show_window(Window window) { windows[window].visible = true; }

void HeadlessPlatform::destroy_window(Window window) {
    auto record = windows.find(window);
    if (record == windows.end() || !record->second.created) return;
    // WM_DESTROY goes out while the window still counts as created; dispatch_message would drop it
    // afterwards. The screen window closed along with the main one gets no WM_DESTROY from here.
    dispatch_message({window, WM_DESTROY});
    // A child goes with its parent.
    if (window == Window::main) windows[Window::screen].created = false;
    record->second.created = false;
}

intptr_t HeadlessPlatform::default_window_procedure(const Message& message) {
    defaulted.push_back(message);
    if (message.id == WM_CLOSE) destroy_window(message.window);
    return 0;
}

Rect HeadlessPlatform::client_rect(Window window) {
    if (window == Window::main) return main_client;
    if (window == Window::tool) return {0, 0, tool_description.client_width, tool_description.client_height};
    const Rect& placement = windows[window].placement;
    return {0, 0, std::max(0, placement.width() - 2), std::max(0, placement.height() - 2)};
}

void HeadlessPlatform::set_window_pos(Window window, int32_t x, int32_t y, int32_t width, int32_t height) {
    windows[window].placement = {x, y, x + width, y + height};
}

void HeadlessPlatform::invalidate(Window window, bool erase) {
    WindowRecord& record = windows[window];
    // Several calls before a paint lead to a single WM_PAINT, though each is counted; the erase
    // flag is that of the last call.
    record.invalid = true;
    record.erase = erase;
    ++record.invalidations;
}

void HeadlessPlatform::update_window(Window window) {
    // Paints at once, ahead of posted messages. Dispatching clears the flag, so get_message does
    // not repeat the paint.
    if (windows[window].invalid) dispatch_message({window, WM_PAINT});
}

std::vector<HeadlessPlatform::TextDrawing> HeadlessPlatform::paint(Window window) {
    // Remembers a count, not an iterator, because drawing may reallocate the list. With 5 texts
    // before and 3 drawn now, the last 3 are returned. The paint is sent even if the window is not
    // invalid.
    const size_t before = texts_drawn.size();
    dispatch_message({window, WM_PAINT});
    return {texts_drawn.begin() + static_cast<std::ptrdiff_t>(before), texts_drawn.end()};
}

void HeadlessPlatform::check_menu_item(uint32_t id, bool checked) { menu_checked[id] = checked; }

void HeadlessPlatform::enable_menu_item(uint32_t id, bool enabled) { menu_enabled[id] = enabled; }

void HeadlessPlatform::set_menu_item_text(uint32_t id, const std::string& text) { menu_texts[id] = text; }

void HeadlessPlatform::wait_message(uint32_t timeout_ms) {
    if (!message_waiting()) sleep_ms(timeout_ms);
}

void HeadlessPlatform::draw_text(const Rect& rect, const std::string& text, uint32_t text_rgb,
                                 uint32_t background_rgb) {
    texts_drawn.push_back({rect, text, text_rgb, background_rgb});
}

void HeadlessPlatform::stretch_pixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t dest_width,
                                      int32_t dest_height) {
    stretches.push_back({pixels, width, height, dest_width, dest_height});
}

void HeadlessPlatform::set_client_size(int32_t width, int32_t height) {
    is_fullscreen = false;
    main_client = {0, 0, width, height};
    dispatch_message({Window::main, WM_SIZE});
}

void HeadlessPlatform::set_fullscreen(bool on) {
    if (on == is_fullscreen) return;
    is_fullscreen = on;
    if (on) windowed_client = main_client;
    main_client = on ? screen_size : windowed_client;
    dispatch_message({Window::main, WM_SIZE});
}

void HeadlessPlatform::open_menu_bar() {
    take_focus_for_modal();
    ++menu_bar_openings;
}

void HeadlessPlatform::take_focus_for_modal() { dispatch_message({Window::main, WM_KILLFOCUS}); }

void HeadlessPlatform::draw_picture(int32_t x, int32_t y, const uint32_t* pixels, int32_t width, int32_t height,
                                    int32_t scale) {
    pictures_drawn.push_back({x, y, width, height, scale, std::vector<uint32_t>(pixels, pixels + width * height)});
}

int32_t HeadlessPlatform::run_dialog(const DialogDescription& description, Window owner, DialogProcedure procedure) {
    take_focus_for_modal();
    DialogRecord record;
    record.description = description;
    record.owner = owner;
    const Rect frame{dialog_screen_origin.left, dialog_screen_origin.top,
                     dialog_screen_origin.left + dialog_pixels_x(description.width),
                     dialog_screen_origin.top + dialog_pixels_y(description.height)};
    HeadlessDialog dialog(record, frame);
    std::vector<DialogAction> script;
    if (!dialog_scripts.empty()) {
        script = std::move(dialog_scripts.front());
        dialog_scripts.pop_front();
    }
    procedure(dialog, {owner, WM_INITDIALOG});
    for (const DialogAction& action : script) {
        if (dialog.ended) break;
        if (action.kind == DialogAction::Kind::command) {
            procedure(dialog, {owner, WM_COMMAND, static_cast<uintptr_t>(action.id)});
        } else {
            dialog.set_slider_position(action.id, action.value);
            procedure(dialog, {owner, WM_HSCROLL, 0, action.id});
        }
    }
    // What Escape does; a dialog that would not close is closed all the same.
    if (!dialog.ended) procedure(dialog, {owner, WM_COMMAND, static_cast<uintptr_t>(IDCANCEL)});
    if (!dialog.ended) dialog.end(IDCANCEL);
    dialogs.push_back(record);
    return record.end_code;
}

Answer HeadlessPlatform::message_box(Window owner, const std::string& text,
                                     const std::string& caption, Buttons buttons, Icon icon) {
    take_focus_for_modal();
    message_boxes.push_back({owner, text, caption, buttons, icon});
    if (echo_message_boxes) std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
    Answer answer = buttons == Buttons::yes_no ? Answer::no : Answer::ok;
    if (!message_box_answers.empty()) {
        answer = message_box_answers.front();
        message_box_answers.pop_front();
    }
    return answer;
}

bool HeadlessPlatform::answer_file_dialog(bool save, FileDialog& dialog) {
    take_focus_for_modal();
    file_dialogs.push_back({save, dialog});
    if (file_dialog_answers.empty()) return false;
    auto answer = file_dialog_answers.front();
    file_dialog_answers.pop_front();
    if (!answer) return false;
    dialog.file_name = *answer;
    return true;
}

bool HeadlessPlatform::open_file_dialog(FileDialog& dialog) { return answer_file_dialog(false, dialog); }

bool HeadlessPlatform::save_file_dialog(FileDialog& dialog) { return answer_file_dialog(true, dialog); }

bool HeadlessPlatform::wave_open(const WaveFormat& format) {
    if (wave_open_fails) return false;
    wave_is_open = true;
    wave_format = format;
    return true;
}

bool HeadlessPlatform::wave_prepare(WaveBuffer& buffer) {
    if (!wave_is_open) return false;
    buffer.flags |= WAVE_PREPARED;
    return true;
}

bool HeadlessPlatform::wave_write(WaveBuffer& buffer) {
    if (!wave_is_open || wave_write_fails || !(buffer.flags & WAVE_PREPARED)) return false;
    buffer.flags = (buffer.flags & ~WAVE_DONE) | WAVE_QUEUED;
    // Only the address is queued, so the buffer must stay alive until it has been returned.
    wave_queue.push_back(&buffer);
    return true;
}

bool HeadlessPlatform::wave_unprepare(WaveBuffer& buffer) {
    if (buffer.flags & WAVE_QUEUED) return false;
    buffer.flags &= ~WAVE_PREPARED;
    return true;
}

// Finishes the oldest buffer whenever it is called, however long its sound is; false means none
// was queued.
bool HeadlessPlatform::play_next_buffer() {
    if (wave_queue.empty()) return false;
    WaveBuffer* buffer = wave_queue.front();
    wave_queue.pop_front();
    if (keep_played_samples && buffer->data) {
        // The length is in bytes and samples take two each: 4,096 bytes add 2,048 samples.
        wave_played.insert(wave_played.end(), buffer->data, buffer->data + buffer->length_bytes / 2);
    }
    buffer->flags = (buffer->flags & ~WAVE_QUEUED) | WAVE_DONE;
    // The flags are already updated when the message is posted, and lparam carries the buffer's
    // address for the handler.
    post_message({Window::main, MM_WOM_DONE, 0, reinterpret_cast<intptr_t>(buffer)});
    return true;
}

WaveResult HeadlessPlatform::wave_reset() {
    if (!wave_is_open) return WaveResult::failed;
    ++wave_resets;
    // Buffers come back oldest first, but their samples are not added to wave_played. The messages
    // are only posted, so the program sees them on later get_message calls.
    for (WaveBuffer* buffer : wave_queue) {
        buffer->flags = (buffer->flags & ~WAVE_QUEUED) | WAVE_DONE;
        post_message({Window::main, MM_WOM_DONE, 0, reinterpret_cast<intptr_t>(buffer)});
    }
    wave_queue.clear();
    return WaveResult::ok;
}

WaveResult HeadlessPlatform::wave_close() {
    if (!wave_is_open) return WaveResult::failed;
    // Only buffers still queued keep the output open; one already marked done does not, even if
    // its message is still waiting.
    if (!wave_queue.empty()) return WaveResult::busy;
    wave_is_open = false;
    return WaveResult::ok;
}

}  // namespace platform
