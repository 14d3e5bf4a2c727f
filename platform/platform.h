// The one interface through which the emulator reaches the desktop: windows and messages,
// menus, painting, dialogs and message boxes, the keyboard's shift state, the clock and the
// wave-audio output. The desktop program installs the GTK/SDL implementation; tests and the
// command-line runner install the headless one.
//
// It keeps the shape of the desktop system the host logic was written against: numbered
// messages delivered to a window procedure, menu items addressed by command id, modal dialogs
// run by a dialog procedure, all on one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Message numbers, kept at the values the emulator's window procedures expect.
constexpr uint32_t WM_NULL = 0x0000;
constexpr uint32_t WM_CREATE = 0x0001;
constexpr uint32_t WM_DESTROY = 0x0002;
constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_PAINT = 0x000F;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_INITDIALOG = 0x0110;
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t WM_HSCROLL = 0x0114;
constexpr uint32_t WM_INITMENUPOPUP = 0x0117;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_EXITMENULOOP = 0x0212;
constexpr uint32_t WM_DROPFILES = 0x0233;
constexpr uint32_t MM_WOM_DONE = 0x03BD;
// A gamepad's button went down (lparam 1) or up (lparam 0); wparam is the button's place in
// PAD_BUTTONS. Any pad's: they all count as one.
constexpr uint32_t WM_GAMEPAD = 0x8001;

// The buttons of a gamepad as the platform tells them, the directions of the stick and the pad
// counting as buttons.
enum class PadButton : uint8_t { up, down, left, right, a, b, x, y, start, back };
constexpr int PAD_BUTTONS = 10;

// Dialog end codes and the buttons that give them.
constexpr int32_t IDOK = 1;
constexpr int32_t IDCANCEL = 2;

enum class Window { none, main, screen, tool };

// WM_KEYDOWN/UP and WM_SYSKEYDOWN/UP carry the virtual-key code of a US keyboard in wparam,
// WM_CHAR the character a key typed. WM_COMMAND carries the command id in the low word of
// wparam. WM_HSCROLL carries the id of the slider in lparam. WM_DROPFILES carries the dropped
// file in path. WM_SIZE tells the main window that its client area has a new size (client_rect
// has it). WM_LBUTTONDOWN carries x in the low and y in the high 16 bits of lparam.
struct Message {
    Message(Window to = Window::none, uint32_t number = WM_NULL, uintptr_t w = 0, intptr_t l = 0,
            std::string file = {})
        : window(to), id(number), wparam(w), lparam(l), path(std::move(file)) {}

    Window window;
    uint32_t id;
    uintptr_t wparam;
    intptr_t lparam;
    std::string path;
};

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool operator==(const Rect&) const = default;
};

// Menu bar entries: a popup holds items; an item with id 0 and no items is a separator. The
// text marks its mnemonic with '&'. The states are those the menu starts with.
struct MenuItem {
    uint32_t id = 0;
    std::string text;
    bool checked = false;
    bool grayed = false;
    std::vector<MenuItem> items;
};

// A key combination that sends a command instead of its key messages.
struct Accelerator {
    enum class Key { character, virtual_key } kind = Key::virtual_key;
    uint32_t key = 0;  // the character, or the virtual-key code
    bool alt = false;
    uint32_t command = 0;
};

// A square picture of 0x00RRGGBB pixels, top row first; 0 pixels outside its shape are
// transparent.
struct IconImage {
    int32_t size = 0;
    std::vector<uint32_t> pixels;
};

struct MainWindowDescription {
    std::string title;
    int32_t client_width = 0;
    int32_t client_height = 0;
    // The smallest client area the user can resize the window to; 0: the window keeps its size.
    int32_t minimum_client_width = 0;
    int32_t minimum_client_height = 0;
    uint32_t background_rgb = 0;
    std::vector<MenuItem> menu;
    std::vector<Accelerator> accelerators;
    IconImage icon;
};

// The second top-level window (the Debug window): its title, the fixed size of its client
// area and a row of push buttons above it, each sending WM_COMMAND with its id.
struct ToolButton {
    uint32_t id = 0;
    std::string text;
};

struct ToolWindowDescription {
    std::string title;
    int32_t client_width = 0;
    int32_t client_height = 0;
    uint32_t background_rgb = 0;
    std::vector<ToolButton> buttons;
};

// Answers what the message's handling answers (0 for every message it handles).
using WindowProcedure = std::function<intptr_t(const Message&)>;

// Dialog templates, in dialog units of the dialog's font.
enum class ControlKind {
    static_text,          // left-aligned label
    centered_text,        // centred, no mnemonic processing
    value_box,            // centred both ways, with a border: shows a value
    icon,                 // the application's icon
    push_button,
    default_push_button,  // also pressed by Enter
    slider,               // horizontal, with marks
};

struct DialogControl {
    int32_t id = 0;  // -1 for controls nothing addresses
    ControlKind kind = ControlKind::static_text;
    std::string text;  // '&' marks a mnemonic on buttons
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct DialogDescription {
    int32_t resource_id = 0;
    std::string caption;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<DialogControl> controls;
};

// An open modal dialog, as its procedure sees it.
class DialogWindow {
public:
    virtual void set_item_text(int32_t id, const std::string& text) = 0;
    virtual void set_slider_range(int32_t id, int32_t minimum, int32_t maximum) = 0;
    virtual void set_slider_tick_frequency(int32_t id, int32_t frequency) = 0;
    virtual void set_slider_position(int32_t id, int32_t position) = 0;
    virtual void set_slider_page_size(int32_t id, int32_t size) = 0;
    virtual int32_t slider_position(int32_t id) = 0;
    // The dialog's frame in screen coordinates, and a move of its top-left corner there.
    virtual Rect window_rect() = 0;
    virtual void move(int32_t x, int32_t y) = 0;
    // Closes the dialog; run_dialog answers code.
    virtual void end(int32_t code) = 0;

protected:
    ~DialogWindow() = default;
};

// Gets WM_INITDIALOG first, then WM_COMMAND for buttons (IDOK for Enter, IDCANCEL for Escape and
// the close button) and WM_HSCROLL when a slider moves. Answers whether it handled the message.
using DialogProcedure = std::function<bool(DialogWindow&, const Message&)>;

enum class Buttons { ok, yes_no };
enum class Icon { none, exclamation };
enum class Answer { ok, yes, no };

// An open or save dialog. `file_name` holds the current path or proposed name on entry and the
// chosen full path when the dialog answers true.
struct FileDialog {
    Window owner = Window::main;
    std::string title;
    std::vector<std::pair<std::string, std::string>> filters;  // description, pattern
    std::string initial_directory;
    std::string file_name;
};

// One block of 16-bit samples handed to the wave output, shaped like the desktop system's header.
constexpr uint32_t WAVE_DONE = 0x01;
constexpr uint32_t WAVE_PREPARED = 0x02;
constexpr uint32_t WAVE_QUEUED = 0x10;

struct WaveBuffer {
    int16_t* data = nullptr;
    uint32_t length_bytes = 0;
    uint32_t flags = 0;
    uintptr_t user = 0;
    uint32_t loops = 0;
    WaveBuffer* link = nullptr;
};

struct WaveFormat {
    int channels = 1;
    int sample_rate = 48000;
    int bits_per_sample = 16;
};

enum class WaveResult { ok, busy, failed };

class Platform {
public:
    virtual ~Platform() = default;

    // System.
    virtual std::string executable_path() = 0;
    virtual uint64_t tick_count_ms() = 0;
    virtual void sleep_ms(uint32_t ms) = 0;

    // Message loop. message_waiting: a posted message, the quit message or a desktop event
    // waits. get_message takes one: false for the quit message (its exit code in lparam) and
    // when nothing waits; a desktop event is handled inside and answered as WM_NULL.
    // dispatch_message hands a message to its window's procedure.
    virtual void post_message(const Message& message) = 0;
    virtual bool message_waiting() = 0;
    // Returns once a message waits or `timeout_ms` have passed, whichever comes first; the
    // process sleeps meanwhile. A desktop event may be handled inside, as get_message does.
    virtual void wait_message(uint32_t timeout_ms) = 0;
    virtual bool get_message(Message& message) = 0;
    virtual void post_quit(int exit_code) = 0;
    virtual void dispatch_message(const Message& message) = 0;

    // Windows. Each gets WM_CREATE before its creation returns. The main window is fixed in
    // size unless its description gives a minimum; the screen window is a bordered child of
    // its client area, created hidden. The default procedure destroys the main window on
    // WM_CLOSE, which delivers WM_DESTROY.
    virtual bool create_main_window(const MainWindowDescription& description, WindowProcedure procedure) = 0;
    virtual bool create_screen_window(WindowProcedure procedure) = 0;
    // The tool window stands beside the main window (to its right where the desktop lets the
    // program place it), shown as it is created. Its keys come to
    // it as WM_KEYDOWN, WM_KEYUP and WM_CHAR (never to the machine), its buttons as WM_COMMAND,
    // a click in its client area as WM_LBUTTONDOWN and its close button as WM_CLOSE, which the
    // default procedure answers by destroying it. It can be created again once destroyed.
    virtual bool create_tool_window(const ToolWindowDescription& description, WindowProcedure procedure) = 0;
    virtual void show_window(Window window) = 0;
    virtual void destroy_window(Window window) = 0;
    virtual intptr_t default_window_procedure(const Message& message) = 0;
    virtual Rect client_rect(Window window) = 0;
    // Position within the main window's client area and outer size, border included.
    virtual void set_window_pos(Window window, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
    // The main window resized so that its client area has this size (if the desktop allows),
    // out of fullscreen or maximized; WM_SIZE follows once it has.
    virtual void set_client_size(int32_t width, int32_t height) = 0;
    // The main window over the whole screen, or back; WM_SIZE follows.
    virtual void set_fullscreen(bool on) = 0;
    virtual bool fullscreen() = 0;
    // Asks for a WM_PAINT; update_window delivers it now if one is owed.
    virtual void invalidate(Window window, bool erase) = 0;
    virtual void update_window(Window window) = 0;

    // Menu items of the main window, by command id. Only the program changes these states.
    virtual void check_menu_item(uint32_t id, bool checked) = 0;
    virtual void enable_menu_item(uint32_t id, bool enabled) = 0;
    virtual void set_menu_item_text(uint32_t id, const std::string& text) = 0;
    // Opens the menu bar's first menu for the keyboard, as F10 does on a desktop; the main
    // window loses the keyboard to it as to a modal (WM_KILLFOCUS first).
    virtual void open_menu_bar() = 0;
    // A hidden item takes no room in its menu.
    virtual void show_menu_item(uint32_t id, bool shown) = 0;

    // The text on the desktop's clipboard, as UTF-8; empty when it holds none.
    virtual std::string clipboard_text() = 0;

    // Painting, valid only while a window procedure handles WM_PAINT. draw_text draws one line,
    // clipped to the rectangle, on an opaque background; stretch_pixels copies a bottom-up
    // picture of 0x00RRGGBB pixels to the window's top-left corner at the given size, each
    // pixel repeated (no smoothing).
    virtual void draw_text(const Rect& rect, const std::string& text, uint32_t text_rgb, uint32_t background_rgb) = 0;
    virtual void stretch_pixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t dest_width,
                                int32_t dest_height) = 0;
    // A picture of 0x00RRGGBB pixels, top row first, with its top-left corner at (x, y), each
    // pixel a square of `scale` pixels.
    virtual void draw_picture(int32_t x, int32_t y, const uint32_t* pixels, int32_t width, int32_t height,
                              int32_t scale) = 0;

    // Modal boxes and dialogs; the emulation stalls until they return. Each takes the keyboard
    // from the main window, which is told so first with WM_KILLFOCUS: a key held as one opens
    // may be let go where the main window never hears it.
    virtual int32_t run_dialog(const DialogDescription& description, Window owner, DialogProcedure procedure) = 0;
    virtual Answer message_box(Window owner, const std::string& text, const std::string& caption,
                               Buttons buttons, Icon icon) = 0;
    virtual bool open_file_dialog(FileDialog& dialog) = 0;
    virtual bool save_file_dialog(FileDialog& dialog) = 0;

    // True while the right Shift key is held.
    virtual bool right_shift_down() = 0;

    // Wave output. Buffers play in the order written; each played buffer comes back as one
    // MM_WOM_DONE message to the main window, and a reset returns every queued buffer.
    virtual bool wave_open(const WaveFormat& format) = 0;
    virtual bool wave_prepare(WaveBuffer& buffer) = 0;
    virtual bool wave_write(WaveBuffer& buffer) = 0;
    virtual bool wave_unprepare(WaveBuffer& buffer) = 0;
    virtual WaveResult wave_reset() = 0;
    virtual WaveResult wave_close() = 0;
};

// The implementation in use, which the program installs before anything asks for it.
Platform& current();
void install(Platform* implementation);

}  // namespace platform
