// A keyboard reading "ka.txt" from a directory of its own, its faults recorded, with helpers to
// type on it and to look at what is pressed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "keyboard/key_matrix.h"
#include "keyboard/keyboard.h"
#include "tests/support/recording_events.h"
#include "tests/support/temporary_directory.h"

constexpr uint8_t VK_SHIFT = 0x10;
const std::set<uint8_t> shift_codes = {0x10, 0xA0, 0xA1};

struct KeyEvent {
    bool down;
    uint8_t vk;
    bool right_shift = false;  // the right Shift key: the host reports it held while it is down
};
inline KeyEvent down(uint8_t vk) { return {true, vk}; }
inline KeyEvent up(uint8_t vk) { return {false, vk}; }
inline KeyEvent right_shift_down() { return {true, VK_SHIFT, true}; }
inline KeyEvent right_shift_up() { return {false, VK_SHIFT, true}; }

inline std::set<uint8_t> with_shift(std::set<uint8_t> codes) {
    codes.insert(shift_codes.begin(), shift_codes.end());
    return codes;
}

// Printed as hex in failure messages.
struct Codes {
    std::set<uint8_t> codes;
    bool operator==(const Codes&) const = default;
};
inline void PrintTo(const Codes& codes, std::ostream* out) {
    *out << "{";
    for (uint8_t code : codes.codes) *out << " 0x" << std::hex << int(code);
    *out << " }";
}

class KeyboardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(directory.path.empty());
        keyboard.assign_path = directory.file("ka.txt");
        keyboard.events = &events;
    }

    std::string write_file(const std::string& name, const std::string& content) {
        directory.write(name, content);
        return directory.file(name);
    }

    // The host tells with each key message whether its right Shift is down.
    void play(const std::vector<KeyEvent>& key_events) {
        for (const KeyEvent& event : key_events) {
            if (event.right_shift) host_right_shift = event.down;
            if (event.down) {
                keyboard.key_down_event(event.vk, host_right_shift);
            } else {
                keyboard.key_up_event(event.vk);
            }
        }
    }
    Codes pressed_codes() const {
        Codes pressed;
        for (int code = 0; code < 256; ++code) {
            if (keyboard.key_state[code]) pressed.codes.insert(static_cast<uint8_t>(code));
        }
        return pressed;
    }
    // Selects the row the way the 8255 does and reads it back.
    uint32_t read_row(uint32_t port_a) {
        keyboard.receive_signal(KEYBOARD::SIG_ROW_SELECT, port_a, 0x7F);
        return keyboard.read_port8(1);
    }

    TemporaryDirectory directory;
    RecordingEvents events;
    bool host_right_shift = false;
    KEYBOARD keyboard;
};
