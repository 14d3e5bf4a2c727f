#include "keyboard/keyboard.h"

#include <algorithm>

#include "device/state_archive.h"
#include "keyboard/key_assign.h"

namespace {

constexpr uint8_t KEY_SHIFT = 0x10;
constexpr uint8_t KEY_LEFT_SHIFT = 0xA0;
constexpr uint8_t KEY_RIGHT_SHIFT = 0xA1;
constexpr uint8_t KEY_CONTROL = 0x11;
constexpr uint8_t KEY_LEFT_CONTROL = 0xA2;
constexpr uint8_t KEY_RIGHT_CONTROL = 0xA3;
constexpr uint8_t KEY_CAPS_LOCK = 0x14;
constexpr uint8_t KEY_END = 0x23;
constexpr uint8_t KEY_INSERT = 0x2D;
constexpr uint8_t KEY_DELETE = 0x2E;

// Host keys that press another key code than their own under the built-in rules.
constexpr std::array<uint8_t, 256> built_in_remapping = [] {
    // Starts as the identity, so a key without a line below keeps its code. The table is applied
    // once and not followed further: Escape gives 0x08 and stays there, although entry 0x08 leads
    // to 0x2E.
    std::array<uint8_t, 256> table{};
    for (int code = 0; code < 256; ++code) table[code] = static_cast<uint8_t>(code);
    table[0x08] = 0x2E;  // Backspace: Delete
    table[0x1B] = 0x08;  // Escape: Backspace
    table[0x21] = 0x2D;  // Page Up: Insert
    table[0x22] = 0x11;  // Page Down: Control
    table[0x75] = 0x09;  // F6: Tab
    table[0x76] = 0x21;  // F7: Page Up
    table[0x77] = 0xBD;  // F8: minus
    table[0x78] = 0x22;  // F9: Page Down
    table[0xBD] = 0x20;  // minus: Space
    table[0xBF] = 0xC0;  // slash: back quote
    table[0xDC] = 0xBB;  // backslash: plus
    return table;
}();

// What a letter gives under the built-in symbol shift, and whether the machine's shift goes
// with it.
struct SymbolLetter {
    uint8_t code;
    bool shifted;
};
// Indexed by code - 0x41. D and E, entries 3 and 4, both give 0x33, but D brings the machine's
// shift with it.
constexpr std::array<SymbolLetter, 26> symbol_letters = {{
    {0x31, true},  {0x39, true},  {0x36, true},  {0x33, true},  {0x33, false}, {0x34, true},
    {0xDE, false}, {0xBD, false}, {0x38, false}, {0xDC, false}, {0xBF, false}, {0x35, true},
    {0x37, true},  {0x78, false}, {0x39, false}, {0x30, false}, {0x31, false}, {0x34, false},
    {0x32, true},  {0x35, false}, {0x37, false}, {0x38, true},  {0x32, false}, {0xE2, false},
    {0x36, false}, {0xDC, true},
}};

constexpr bool is_letter(uint8_t code) { return code >= 0x41 && code <= 0x5A; }

}  // namespace

void KEYBOARD::initialize() {
    key_state.fill(0);
    forget_held_keys();
    selected_row = 0;
    for (auto& bits : last_row_bits) bits = 0xFF;
    load_key_assign(*this, assign_path);
}

void KEYBOARD::reset() { initialize(); }

uint8_t KEYBOARD::row_bits() const {
    if (selected_row >= 10) return 0xFF;
    const auto& row = key_matrix[selected_row];
    // Active low: with only the key at bit 2 pressed the result is 0xFF & ~0x04 = 0xFB.
    uint8_t bits = 0xFF;
    for (int bit = 0; bit < 8; ++bit) {
        if (key_state[row[bit]]) bits &= static_cast<uint8_t>(~(1u << bit));
    }
    return bits;
}

uint32_t KEYBOARD::read_port8(uint32_t) {
    uint8_t bits = row_bits();
    if (selected_row < 10) last_row_bits[selected_row] = bits;
    return bits;
}

void KEYBOARD::receive_signal(int32_t, uint32_t value, uint32_t) {
    selected_row = static_cast<uint8_t>(value & 0x0F);
}

void KEYBOARD::update_outputs() {
    if (target) target->receive_signal(target_signal, row_bits(), 0xFF);
}

void KEYBOARD::press(uint8_t code) {
    key_state[code] = 0x80;
    // A held key that repeats finds its code recorded and is counted once, so one key-up is
    // enough. The flag above is set even then, because release_shift_codes clears flags without
    // touching the records.
    if (!key_going_down || pressed_by[*key_going_down][code]) return;
    pressed_by[*key_going_down][code] = true;
    ++holders[code];
}

void KEYBOARD::press_shift_codes() {
    press(KEY_SHIFT);
    press(KEY_LEFT_SHIFT);
    press(KEY_RIGHT_SHIFT);
}

void KEYBOARD::release_shift_codes() {
    release(KEY_SHIFT);
    release(KEY_LEFT_SHIFT);
    release(KEY_RIGHT_SHIFT);
}

uint8_t KEYBOARD::take_symbol_shift(int32_t down) {
    // Clears the other latch on key-up as well as on key-down, so at most one latch is set after
    // either take function.
    machine_shift = 0;
    symbol_shift = down;
    release_shift_codes();
    return KEY_SHIFT;
}

uint8_t KEYBOARD::take_machine_shift(int32_t down) {
    symbol_shift = 0;
    machine_shift = down;
    release_shift_codes();
    return KEY_SHIFT;
}

uint8_t KEYBOARD::finish_with_shift(uint8_t code, int32_t down) {
    if (down) press_shift_codes();
    return code;
}

uint8_t KEYBOARD::translate_key(uint8_t vk, int32_t down, bool right_shift) {
    if (!machine_shift) release_shift_codes();
    uint8_t code = vk;
    const bool right_shift_pressed = vk == KEY_SHIFT && down && right_shift;
    if (assign_loaded) {
        if (vk == KEY_SHIFT && down && !right_shift_pressed) {
            code = take_symbol_shift(down);
        } else {
            if (right_shift_pressed) code = machine_shift_key;
            if (code == symbol_shift_key || code == KEY_SHIFT) {
                code = take_symbol_shift(down);
            } else if (code == machine_shift_key) {
                code = take_machine_shift(down);
            } else if (remap_table[code]) {
                code = remap_table[code];
            }
        }
    } else {
        if (right_shift_pressed) code = KEY_END;
        if (code == KEY_SHIFT || code == KEY_CAPS_LOCK) {
            code = take_symbol_shift(down);
        } else if (code == KEY_END) {
            code = take_machine_shift(down);
        } else {
            code = built_in_remapping[code];
        }
    }

    if (machine_shift) return finish_with_shift(code, down);
    if (!symbol_shift) {
        if (code == KEY_SHIFT) return finish_with_shift(code, down);
        if (code == KEY_INSERT) return finish_with_shift(KEY_DELETE, down);
        return code;
    }
    return translate_under_symbol_shift(code, down);
}

uint8_t KEYBOARD::translate_under_symbol_shift(uint8_t code, int32_t down) {
    release_shift_codes();
    if (code == KEY_SHIFT) return code;
    if (code == KEY_INSERT) return finish_with_shift(code, down);
    if (code == KEY_DELETE) return KEY_INSERT;
    if (assign_loaded) {
        // Looked up with the remapped code. A plain rule wins over a shifted one, and Insert and
        // Delete never get this far.
        if (symbol_plain_table[code]) return symbol_plain_table[code];
        if (symbol_shifted_table[code]) return finish_with_shift(symbol_shifted_table[code], down);
        return finish_with_shift(code, down);
    }
    if (is_letter(code)) {
        const SymbolLetter& letter = symbol_letters[code - 0x41];
        return letter.shifted ? finish_with_shift(letter.code, down) : letter.code;
    }
    return finish_with_shift(code, down);
}

uint8_t KEYBOARD::code_pressed_alone(uint8_t vk) const {
    if (assign_loaded) {
        if (vk == symbol_shift_key || vk == KEY_SHIFT) return 0;
        if (vk == machine_shift_key) return KEY_SHIFT;
        return remap_table[vk] ? remap_table[vk] : vk;
    }
    if (vk == KEY_SHIFT || vk == KEY_CAPS_LOCK) return 0;
    if (vk == KEY_END || vk == KEY_RIGHT_SHIFT) return KEY_SHIFT;
    if (vk == KEY_INSERT) return KEY_DELETE;
    return built_in_remapping[vk];
}

void KEYBOARD::set_typed_code(uint8_t code, bool down) {
    if (code == 0) return;
    key_state[code] = down || holders[code] ? 0x80 : 0x00;
}

void KEYBOARD::key_down_event(uint8_t vk, bool right_shift) {
    held[vk] = true;
    key_going_down = vk;
    const uint8_t code = translate_key(vk, 1, right_shift);
    if (code == KEY_CONTROL) {
        press(KEY_CONTROL);
        press(KEY_LEFT_CONTROL);
        press(KEY_RIGHT_CONTROL);
    } else if (code != 0 && !(code == KEY_SHIFT && !machine_shift)) {
        // The symbol-shift key presses no matrix key by itself. Code 0 fills the matrix's
        // unused places, so pressing it would press all of them at once.
        press(code);
    }
    key_going_down.reset();
}

void KEYBOARD::key_up_event(uint8_t vk) {
    // The translation only follows the shift keys here: what is released is what this key
    // pressed, not what it would press now.
    const std::array<uint8_t, 256> before = key_state;
    translate_key(vk, 0, false);
    key_state = before;
    held[vk] = false;
    for (int code = 0; code < 256; ++code) {
        if (!pressed_by[vk][code]) continue;
        pressed_by[vk][code] = false;
        if (--holders[code] == 0) release(static_cast<uint8_t>(code));
    }
}

std::vector<uint8_t> KEYBOARD::held_keys() const {
    std::vector<uint8_t> keys;
    for (int vk = 0; vk < 256; ++vk) {
        if (held[vk]) keys.push_back(static_cast<uint8_t>(vk));
    }
    return keys;
}

bool KEYBOARD::claims(uint8_t vk) const {
    if (!assign_loaded || vk == 0) return false;
    if (remap_table[vk] || symbol_plain_table[vk] || symbol_shifted_table[vk]) return true;
    if (vk == symbol_shift_key || vk == machine_shift_key) return true;
    for (const auto& row : key_matrix) {
        if (std::find(row.begin(), row.end(), vk) != row.end()) return true;
    }
    return false;
}

void KEYBOARD::forget_held_keys() {
    held.reset();
    for (auto& codes : pressed_by) codes.reset();
    holders.fill(0);
}

template <class Archive>
void KEYBOARD::state(Archive& a) {
    constexpr size_t longest_path = 4096;
    a.field(key_state);
    a.field(selected_row);
    a.field(symbol_shift);
    a.field(machine_shift);
    a.field(assign_loaded);
    a.field(symbol_shift_key);
    a.field(machine_shift_key);
    a.field(remap_table);
    a.field(symbol_plain_table);
    a.field(symbol_shifted_table);
    a.field(assign_path, longest_path);
    a.field(key_matrix);
    a.field(last_row_bits);
    a.field(held);
    for (auto& codes : pressed_by) a.field(codes);
    a.field(holders);
    bool going_down = key_going_down.has_value();
    uint8_t going_down_key = key_going_down.value_or(0);
    a.field(going_down);
    a.field(going_down_key);
    if constexpr (Archive::loading) key_going_down = going_down ? std::optional<uint8_t>(going_down_key) : std::nullopt;
}

template void KEYBOARD::state(StateSaver&);
template void KEYBOARD::state(StateLoader&);
