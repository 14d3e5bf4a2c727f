// The built-in monitor as a user meets it: pellanvortix-run on a program directory holding
// the built-in IPL.ROM and FONT.ROM, fed host key events, tapes and read out at the end.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"

namespace monitor_test {

constexpr uint8_t VK_RETURN = 0x0D;
constexpr uint8_t VK_ESCAPE = 0x1B;  // the machine's BREAK
constexpr uint8_t VK_LEFT_SHIFT = 0x10;  // the symbol shift
constexpr uint8_t VK_RIGHT_SHIFT = 0xA1;  // the machine's SHIFT with every key

// Host key events in the runner's key-file form, each key held and released as --type does.
class KeyScript {
public:
    explicit KeyScript(int64_t first_frame = 60) : frame(first_frame) {}

    // Letters, digits, blanks and "\n" (Return), as keys of a US keyboard.
    KeyScript& type(const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '\n') {
                key(VK_RETURN);
            } else if (c >= 'a' && c <= 'z') {
                key(static_cast<uint8_t>(c - 'a' + 'A'));
            } else {
                key(static_cast<uint8_t>(c));
            }
        }
        return *this;
    }
    KeyScript& key(uint8_t vk) { return press(vk, hold); }
    // vk pressed while the keys of `held` are down: they go down in turn, a frame apart, and
    // come up together after vk, which stays down for `frames` frames.
    KeyScript& chord(std::initializer_list<uint8_t> held, uint8_t vk, int64_t frames = hold) {
        for (uint8_t held_vk : held) event(frame++, true, held_vk);
        press(vk, frames);
        for (uint8_t held_vk : held) event(frame, false, held_vk);
        frame += gap;
        return *this;
    }
    // A key with a shift key held around it.
    KeyScript& shifted(uint8_t vk, uint8_t shift_vk = VK_RIGHT_SHIFT) { return chord({shift_vk}, vk); }
    KeyScript& shift_break() { return shifted(VK_ESCAPE); }
    KeyScript& wait(int64_t frames) {
        frame += frames;
        return *this;
    }
    KeyScript& at(int64_t new_frame) {
        frame = new_frame;
        return *this;
    }
    int64_t next_frame() const { return frame; }
    const std::string& text() const { return events; }

private:
    static constexpr int64_t hold = 3;
    static constexpr int64_t gap = 3;

    KeyScript& press(uint8_t vk, int64_t frames) {
        event(frame, true, vk);
        event(frame + frames, false, vk);
        frame += frames + gap;
        return *this;
    }
    void event(int64_t at_frame, bool down, uint8_t vk) {
        char line[32];
        std::snprintf(line, sizeof line, "%lld %s %02X\n", static_cast<long long>(at_frame), down ? "down" : "up", vk);
        events += line;
    }

    int64_t frame;
    std::string events;
};

// The screen as the runner's --text prints it: 25 rows of 40 display codes.
struct Screen {
    std::vector<std::vector<uint8_t>> codes;

    // Row r as text: the display codes of the blank and of ASCII 21-5D as their characters,
    // any other code as '~'; blanks at the end left out.
    std::string line(size_t r) const {
        static const std::map<uint8_t, char> characters = [] {
            std::map<uint8_t, char> map{{0x00, ' '}};
            for (int i = 0; i < 26; ++i) map[static_cast<uint8_t>(0x01 + i)] = static_cast<char>('A' + i);
            for (int i = 0; i < 10; ++i) map[static_cast<uint8_t>(0x20 + i)] = static_cast<char>('0' + i);
            const char* symbols = "-=;/.,";
            for (int i = 0; i < 6; ++i) map[static_cast<uint8_t>(0x2A + i)] = symbols[i];
            for (auto [code, c] : {std::pair{0x49, '?'}, {0x4F, ':'}, {0x51, '<'}, {0x52, '['}, {0x54, ']'},
                                   {0x55, '@'}, {0x57, '>'}, {0x59, '\\'}, {0x61, '!'}, {0x62, '"'}, {0x63, '#'},
                                   {0x64, '$'}, {0x65, '%'}, {0x66, '&'}, {0x67, '\''}, {0x68, '('}, {0x69, ')'},
                                   {0x6A, '+'}, {0x6B, '*'}}) {
                map[static_cast<uint8_t>(code)] = c;
            }
            return map;
        }();
        std::string text;
        if (r >= codes.size()) return text;
        for (uint8_t code : codes[r]) {
            auto found = characters.find(code);
            text += found == characters.end() ? '~' : found->second;
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    // Every row as text, one a line, without the blank rows at the end.
    std::string all() const {
        std::vector<std::string> lines;
        for (size_t r = 0; r < codes.size(); ++r) lines.push_back(line(r));
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        std::string text;
        for (const std::string& l : lines) text += l + "\n";
        return text;
    }
};

inline Screen parse_screen(const std::string& text) {
    Screen screen;
    std::istringstream lines(text);
    for (std::string row; std::getline(lines, row);) {
        std::istringstream cells(row);
        std::vector<uint8_t> codes;
        for (std::string cell; cells >> cell;) codes.push_back(static_cast<uint8_t>(std::stoul(cell, nullptr, 16)));
        screen.codes.push_back(codes);
    }
    return screen;
}

// An MZT record: the 128-byte header (attribute, name padded with 0D, size, load and
// execution addresses, zeros) and the data.
inline std::vector<uint8_t> tape_record(const std::string& name, uint16_t load, uint16_t exec,
                                        const std::vector<uint8_t>& data, uint8_t attribute = 0x01) {
    std::vector<uint8_t> record(128 + data.size(), 0x00);
    record[0] = attribute;
    for (size_t i = 0; i < 17; ++i) record[1 + i] = i < name.size() ? static_cast<uint8_t>(name[i]) : 0x0D;
    auto word = [&](size_t at, uint32_t value) {
        record[at] = static_cast<uint8_t>(value);
        record[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    word(0x12, static_cast<uint32_t>(data.size()));
    word(0x14, load);
    word(0x16, exec);
    std::copy(data.begin(), data.end(), record.begin() + 128);
    return record;
}

inline std::vector<uint8_t> program(const std::string& name) {
    return read_file(std::string(MONITOR_PROGRAM_DIR) + name + ".bin");
}

struct MonitorRun {
    int exit_code = -1;
    std::string err;
    Screen screen;
    std::vector<uint8_t> memory;  // the --dump asked for by dump_at, if any
};

class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(directory.path.empty());
        directory.write("IPL.ROM", read_file(BUILTIN_IPL));
        directory.write("FONT.ROM", read_file(BUILTIN_FONT));
    }

    // Runs the monitor for `frames` frames with the key events of `keys`, plus any other
    // arguments; reads the screen and, when dump_length is not 0, memory from dump_address.
    MonitorRun run(int64_t frames, const KeyScript& keys, std::vector<std::string> arguments = {},
                   uint32_t dump_address = 0, uint32_t dump_length = 0) const {
        directory.write("keys.txt", keys.text());
        std::vector<std::string> all = {"--dir", directory.path.string(), "--frames", std::to_string(frames),
                                        "--keys", directory.file("keys.txt"), "--text"};
        std::filesystem::remove(directory.file("memory.bin"));
        if (dump_length != 0) {
            char dump[64];
            std::snprintf(dump, sizeof dump, "%X:%X:", dump_address, dump_length);
            all.push_back("--dump");
            all.push_back(dump + directory.file("memory.bin"));
        }
        all.insert(all.end(), arguments.begin(), arguments.end());
        ProgramRun ran = run_program(RUNNER_PATH, all, directory.file("stdout.txt"), directory.file("stderr.txt"));
        MonitorRun result;
        result.exit_code = ran.exit_code;
        result.err = ran.err;
        result.screen = parse_screen(ran.out);
        if (dump_length != 0) result.memory = directory.read("memory.bin");
        return result;
    }

    TemporaryDirectory directory;
};

}  // namespace monitor_test
