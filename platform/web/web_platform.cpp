#include "platform/web/web_platform.h"

#include <chrono>
#include <utility>

namespace platform {

WebPlatform::WebPlatform(std::string program_directory) : directory(std::move(program_directory)) {}

// The machine takes the folder of this path as its own.
std::string WebPlatform::executable_path() { return directory + "pellanvortix"; }

uint64_t WebPlatform::tick_count_ms() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// The page's thread must never block; nothing in the machine waits on a wave output that is not
// open.
void WebPlatform::sleep_ms(uint32_t) {}

void WebPlatform::post_message(const Message& message) { messages.push_back(message); }

bool WebPlatform::message_waiting() { return !messages.empty(); }

// The page's thread never blocks: the browser's animation frames pace it.
void WebPlatform::wait_message(uint32_t) {}

bool WebPlatform::get_message(Message& message) {
    if (messages.empty()) return false;
    message = messages.front();
    messages.pop_front();
    return true;
}

// The page is never quit from inside the machine.
void WebPlatform::post_quit(int) {}

// The glue handles what it takes with get_message itself; there are no window procedures.
void WebPlatform::dispatch_message(const Message&) {}

bool WebPlatform::create_main_window(const MainWindowDescription&, WindowProcedure) { return false; }
bool WebPlatform::create_screen_window(WindowProcedure) { return false; }
void WebPlatform::show_window(Window) {}
void WebPlatform::destroy_window(Window) {}
intptr_t WebPlatform::default_window_procedure(const Message&) { return 0; }
Rect WebPlatform::client_rect(Window) { return {}; }
void WebPlatform::set_window_pos(Window, int32_t, int32_t, int32_t, int32_t) {}
void WebPlatform::invalidate(Window, bool) {}
void WebPlatform::update_window(Window) {}
// The page lays itself out, and has no menu bar; the browser's clipboard is the page's own.
void WebPlatform::set_client_size(int32_t, int32_t) {}
void WebPlatform::set_fullscreen(bool) {}
void WebPlatform::open_menu_bar() {}
// The page has no second window: the debugger is the desktop program's.
bool WebPlatform::create_tool_window(const ToolWindowDescription&, WindowProcedure) { return false; }
void WebPlatform::show_menu_item(uint32_t, bool) {}
void WebPlatform::check_menu_item(uint32_t, bool) {}
void WebPlatform::enable_menu_item(uint32_t, bool) {}
void WebPlatform::set_menu_item_text(uint32_t, const std::string&) {}
void WebPlatform::draw_text(const Rect&, const std::string&, uint32_t, uint32_t) {}
void WebPlatform::stretch_pixels(const uint32_t*, int32_t, int32_t, int32_t, int32_t) {}
void WebPlatform::draw_picture(int32_t, int32_t, const uint32_t*, int32_t, int32_t, int32_t) {}

int32_t WebPlatform::run_dialog(const DialogDescription&, Window, DialogProcedure) { return IDCANCEL; }

Answer WebPlatform::message_box(Window, const std::string& text, const std::string& caption, Buttons buttons, Icon) {
    const bool yes_no = buttons == Buttons::yes_no;
    const bool yes = show_message && show_message(caption, text, yes_no);
    if (!yes_no) return Answer::ok;
    return yes ? Answer::yes : Answer::no;
}

// The page chooses files with its own file input; the machine's dialogs are never offered.
bool WebPlatform::open_file_dialog(FileDialog&) { return false; }
bool WebPlatform::save_file_dialog(FileDialog&) { return false; }

// The page takes the samples from the sound stream as they are synthesised: through this
// interface's 0.1 s buffers, each queued two ahead, they would be heard 0.2-0.3 s late.
bool WebPlatform::wave_open(const WaveFormat&) { return false; }
bool WebPlatform::wave_prepare(WaveBuffer&) { return false; }
bool WebPlatform::wave_write(WaveBuffer&) { return false; }
bool WebPlatform::wave_unprepare(WaveBuffer&) { return false; }
WaveResult WebPlatform::wave_reset() { return WaveResult::failed; }
WaveResult WebPlatform::wave_close() { return WaveResult::failed; }

}  // namespace platform
