// The headless implementation of the platform layer: posted messages in a queue, message boxes
// and file dialogs answered from a script and recorded, a tick counter that a test advances (or
// the real clock), and a wave output whose buffers are "played" on demand.
#pragma once

#include <cstdint>
#include <deque>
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

    std::string executable_path() override;
    uint64_t tick_count_ms() override;
    void sleep_ms(uint32_t ms) override;

    void post_message(const Message& message) override;
    bool message_waiting() override;
    bool get_message(Message& message) override;
    void post_quit(int exit_code) override;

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

    // --- what a test or the runner sets ---
    std::string executable = "";          // empty: the real /proc/self/exe
    bool real_clock = false;              // true: tick_count_ms follows the monotonic clock
    uint64_t ticks = 0;                   // the scripted tick counter
    bool right_shift = false;
    bool echo_message_boxes = false;      // print "[CAPTION] TEXT" on standard error
    std::deque<Answer> message_box_answers;  // empty: OK, or No for a Yes/No box
    std::deque<std::optional<std::string>> file_dialog_answers;  // empty or nullopt: cancelled
    bool wave_open_fails = false;
    bool wave_write_fails = false;
    bool keep_played_samples = true;      // false: played buffers leave nothing behind

    // --- what a test reads ---
    std::vector<MessageBoxRecord> message_boxes;
    std::vector<FileDialogRecord> file_dialogs;
    std::deque<Message> messages;
    std::optional<int> quit_code;
    bool wave_is_open = false;
    WaveFormat wave_format;
    std::deque<WaveBuffer*> wave_queue;
    std::vector<int16_t> wave_played;  // every sample of every played buffer, in order, if kept
    int wave_resets = 0;

private:
    bool answer_file_dialog(bool save, FileDialog& dialog);
};

}  // namespace platform
