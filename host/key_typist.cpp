#include "host/key_typist.h"

#include <utility>

#include "keyboard/keyboard.h"

TypingPlan plan_typing(std::string_view text) {
    TypingPlan plan;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (const std::optional<KeyStroke> stroke = stroke_for(text[i])) {
            plan.strokes.push_back(*stroke);
        } else {
            ++plan.skipped;
        }
    }
    return plan;
}

// A stroke held now is let go at its time, as if it were the last of the text before.
void KeyTypist::start(TypingPlan plan) {
    strokes = std::move(plan.strokes);
    skipped_characters = plan.skipped;
    next = 0;
}

void KeyTypist::press(KEYBOARD& keyboard, const KeyStroke& stroke, bool down) {
    keyboard.set_typed_code(keyboard.key_matrix[stroke.row][stroke.bit], down);
    if (stroke.shift) keyboard.set_typed_code(keyboard.key_matrix[SHIFT_ROW][SHIFT_BIT], down);
}

// Both keys of a shifted stroke go down and up between the same two frames, so the machine
// never sees the key without its SHIFT.
void KeyTypist::before_frame(KEYBOARD& keyboard) {
    if (frames_left > 0 && --frames_left > 0) return;
    if (held) {
        press(keyboard, *held, false);
        held.reset();
        frames_left = gap_frames;
    } else if (next < strokes.size()) {
        held = strokes[next++];
        press(keyboard, *held, true);
        frames_left = hold_frames;
    }
}
