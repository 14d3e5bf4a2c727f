// Text typed through the machine's keyboard, as a person types it: each character the key of
// its legend (with the machine's SHIFT where the legend has it shifted), held long enough for
// the monitor's scan and debounce to see it and let go as long before the next, so that a key
// typed twice is seen twice. Pasted text and the command line's load command go this way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "keyboard/key_legends.h"

class KEYBOARD;

struct TypingPlan {
    std::vector<KeyStroke> strokes;
    size_t skipped = 0;  // characters no key types
};

// The strokes of text: a line end ("\n", "\r\n" or "\r") is one CR.
TypingPlan plan_typing(std::string_view text);

class KeyTypist {
public:
    static constexpr int hold_frames = 3;
    static constexpr int gap_frames = 3;

    // Types plan from the next frame on, in place of what was still being typed.
    void start(TypingPlan plan);
    // Presses or lets go of the current stroke's keys before a frame runs.
    void before_frame(KEYBOARD& keyboard);
    bool typing() const { return next < strokes.size() || held; }
    size_t typed() const { return next - (held ? 1 : 0); }
    size_t total() const { return strokes.size(); }
    size_t skipped() const { return skipped_characters; }

private:
    void press(KEYBOARD& keyboard, const KeyStroke& stroke, bool down);

    std::vector<KeyStroke> strokes;
    size_t next = 0;
    size_t skipped_characters = 0;
    std::optional<KeyStroke> held;  // down now
    int frames_left = 0;
};
