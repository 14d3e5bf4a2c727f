#include "platform/headless_platform.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace platform {

std::string HeadlessPlatform::executable_path() {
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
        ticks += ms;
    }
}

void HeadlessPlatform::post_message(const Message& message) { messages.push_back(message); }

bool HeadlessPlatform::message_waiting() { return !messages.empty() || quit_code.has_value(); }

bool HeadlessPlatform::get_message(Message& message) {
    if (!messages.empty()) {
        message = messages.front();
        messages.pop_front();
        return true;
    }
    message = Message{};
    message.lparam = quit_code.value_or(0);
    return false;
}

void HeadlessPlatform::post_quit(int exit_code) { quit_code = exit_code; }

Answer HeadlessPlatform::message_box(Window owner, const std::string& text,
                                     const std::string& caption, Buttons buttons, Icon icon) {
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
    wave_queue.push_back(&buffer);
    return true;
}

bool HeadlessPlatform::wave_unprepare(WaveBuffer& buffer) {
    if (buffer.flags & WAVE_QUEUED) return false;
    buffer.flags &= ~WAVE_PREPARED;
    return true;
}

bool HeadlessPlatform::play_next_buffer() {
    if (wave_queue.empty()) return false;
    WaveBuffer* buffer = wave_queue.front();
    wave_queue.pop_front();
    if (keep_played_samples && buffer->data) {
        wave_played.insert(wave_played.end(), buffer->data, buffer->data + buffer->length_bytes / 2);
    }
    buffer->flags = (buffer->flags & ~WAVE_QUEUED) | WAVE_DONE;
    post_message({Window::main, MM_WOM_DONE, 0, reinterpret_cast<intptr_t>(buffer)});
    return true;
}

WaveResult HeadlessPlatform::wave_reset() {
    if (!wave_is_open) return WaveResult::failed;
    ++wave_resets;
    for (WaveBuffer* buffer : wave_queue) {
        buffer->flags = (buffer->flags & ~WAVE_QUEUED) | WAVE_DONE;
        post_message({Window::main, MM_WOM_DONE, 0, reinterpret_cast<intptr_t>(buffer)});
    }
    wave_queue.clear();
    return WaveResult::ok;
}

WaveResult HeadlessPlatform::wave_close() {
    if (!wave_is_open) return WaveResult::failed;
    if (!wave_queue.empty()) return WaveResult::busy;
    wave_is_open = false;
    return WaveResult::ok;
}

}  // namespace platform
