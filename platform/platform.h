// The one interface through which the emulator reaches the desktop: windows and messages,
// dialogs and message boxes, the keyboard's shift state, the clock and the wave-audio output.
// The desktop program installs the GTK/SDL implementation; tests and the command-line runner
// install the headless one.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Message numbers, kept at the values the emulator's window procedures expect.
constexpr uint32_t WM_COMMAND = 0x0111;
constexpr uint32_t MM_WOM_DONE = 0x03BD;

enum class Window { none, main, screen };

struct Message {
    Window window = Window::none;
    uint32_t id = 0;
    uintptr_t wparam = 0;
    intptr_t lparam = 0;
};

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

    // Message loop: posted messages and the quit message reach the loop in order.
    virtual void post_message(const Message& message) = 0;
    virtual bool message_waiting() = 0;
    virtual bool get_message(Message& message) = 0;  // false for the quit message
    virtual void post_quit(int exit_code) = 0;

    // Modal boxes and dialogs; the emulation stalls until they return.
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

// The implementation in use. Until one is installed, a headless one with default answers serves.
Platform& current();
void install(Platform* implementation);

}  // namespace platform
