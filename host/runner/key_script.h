// The host key events the runner delivers, as the main window would receive them: from typed
// text (--type) and from an exact event list (--keys).
#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace runner {

constexpr uint8_t VK_SHIFT = 0x10;
constexpr uint8_t VK_RETURN = 0x0D;
// Stands for the right Shift key in a key-event file: delivered as VK_SHIFT while the platform
// reports the right Shift key held.
constexpr uint8_t VK_RSHIFT = 0xA1;

// Typed keys are held this many frames and then left up as long before the next one.
constexpr int64_t typed_key_hold_frames = 3;
constexpr int64_t typed_key_gap_frames = 3;

struct KeyEvent {
    int64_t frame = 0;  // delivered before this frame runs
    bool down = false;
    uint8_t vk = 0;     // what the main window receives
    bool right_shift = false;  // the event is the right Shift key's
};

// Appends the events that type text from first_frame on. Answers an error message for a
// character that has no key, else an empty string.
std::string add_typed_text(const std::string& text, int64_t first_frame, std::vector<KeyEvent>& events);

// text with each two characters "\n" made a line end, as --type and --paste take them.
std::string with_line_ends(const std::string& text);

// Appends the events of a key-event file. Answers an error message naming the bad line.
std::string add_key_file(std::istream& file, const std::string& file_name, std::vector<KeyEvent>& events);

// Orders the events by frame, keeping the given order within a frame.
void order_by_frame(std::vector<KeyEvent>& events);

}  // namespace runner
