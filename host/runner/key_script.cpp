#include "host/runner/key_script.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <sstream>

#include "host/runner/number_text.h"

namespace runner {

namespace {

// The key that types c on a US keyboard without Shift.
std::optional<uint8_t> key_for_character(char c) {
    // Letter keys carry the upper-case ASCII code, so 'a' and 'A' both give 0x41 and no Shift is
    // pressed for either.
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ') return static_cast<uint8_t>(c);
    switch (c) {
        case '-': return 0xBD;
        case '=': return 0xBB;
        case '[': return 0xDB;
        case ']': return 0xDD;
        case '\\': return 0xDC;
        case ';': return 0xBA;
        case '\'': return 0xDE;
        case ',': return 0xBC;
        case '.': return 0xBE;
        case '/': return 0xBF;
        default: return std::nullopt;
    }
}

std::string describe(char c) {
    // Unsigned first, so that a byte such as 0xE9 prints as two digits and is not taken for a
    // negative value.
    auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code < 0x7F) return std::string("'") + c + "'";
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", code);
    return std::string("byte ") + hex;
}

}  // namespace

std::string with_line_ends(const std::string& text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result += '\n';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string add_typed_text(const std::string& text, int64_t first_frame, std::vector<KeyEvent>& events) {
    int64_t frame = first_frame;
    for (const char c : with_line_ends(text)) {
        const std::optional<uint8_t> vk = c == '\n' ? VK_RETURN : key_for_character(c);
        if (!vk) return "--type: no key types " + describe(c);
        events.push_back({frame, true, *vk, false});
        events.push_back({frame + typed_key_hold_frames, false, *vk, false});
        frame += typed_key_hold_frames + typed_key_gap_frames;
    }
    return {};
}

std::string add_key_file(std::istream& file, const std::string& file_name, std::vector<KeyEvent>& events) {
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        // Files with CR LF line ends leave the CR behind, which would otherwise show up in the
        // error message.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream fields(line);
        std::string frame_text, direction, vk_text, extra;
        // Blank lines are skipped but still counted, so the reported line number matches the file.
        if (!(fields >> frame_text)) continue;
        // Missing fields stay empty and fail the checks below; a fourth word lands in extra and is
        // refused too.
        fields >> direction >> vk_text >> extra;
        auto frame = parse_decimal(frame_text);
        auto vk = parse_hex(vk_text);
        bool down = direction == "down";
        // The frame is parsed as unsigned 64-bit, so values that would not fit the signed field
        // are refused before the cast.
        if (!frame || *frame > INT64_MAX || (!down && direction != "up") || !vk || *vk > 0xFF || !extra.empty()) {
            return file_name + ":" + std::to_string(number) + ": expected \"FRAME down VK\" or \"FRAME up VK\", got '" +
                   line + "'";
        }
        // "12 down A1" becomes frame 12, down, vk 0x10 with right_shift set.
        bool right_shift = *vk == VK_RSHIFT;
        events.push_back({static_cast<int64_t>(*frame), down, right_shift ? VK_SHIFT : static_cast<uint8_t>(*vk),
                          right_shift});
    }
    // A read error (a directory opens but cannot be read) must not pass for the end of the file.
    if (file.bad()) return "cannot read " + file_name;
    return {};
}

void order_by_frame(std::vector<KeyEvent>& events) {
    // The sort must be stable: a press and a release given for the same frame would otherwise be
    // free to swap.
    std::stable_sort(events.begin(), events.end(),
                     [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
}

}  // namespace runner
