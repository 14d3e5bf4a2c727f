// The machine's keyboard: host key messages press and release key codes, and the machine reads
// the selected row of the key matrix through the 8255's port B, 0 for each pressed key.
//
// Two host shift keys mean different things. The symbol-shift key (left Shift, Caps Lock)
// presses nothing by itself; each key typed under it decides whether the machine's shift goes
// with it. The machine-shift key (right Shift, End) presses the machine's shift at once. A
// key-assign file (key_assign.h) can replace the built-in translation rules.
//
// A key-up releases exactly the codes that the host key's key-downs pressed, whatever the shift
// keys did in between, and a code stays pressed while another held host key pressed it too.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "device/device.h"
#include "device/machine_events.h"
#include "keyboard/key_matrix.h"

class KEYBOARD final : public DEVICE {
public:
    static constexpr int32_t SIG_ROW_SELECT = 0;

    void initialize() override;
    void reset() override;
    uint32_t read_port8(uint32_t port) override;
    void receive_signal(int32_t id, uint32_t value, uint32_t mask) override;
    void update_outputs() override;

    // The bits of the selected row, 0 for each pressed key; 0xFF for rows 10-15.
    uint8_t row_bits() const;

    // The key code a host key stands for; presses or releases the shift codes as the shift
    // rules require and follows the host's shift keys in the two latches. down: 1 or 0;
    // right_shift: the host's right Shift is down, as the host tells with the key message.
    uint8_t translate_key(uint8_t vk, int32_t down, bool right_shift);
    void key_down_event(uint8_t vk, bool right_shift = false);
    void key_up_event(uint8_t vk);
    // The host keys down now, in code order: what a window that loses the focus releases.
    std::vector<uint8_t> held_keys() const;
    // Whether the key-assign rules in use give host key vk a meaning (a place in the matrix, a
    // translation, a shift role), so that the program leaves it to the machine.
    bool claims(uint8_t vk) const;
    // The key code host key vk presses held alone under the rules in use: the machine's shift
    // code for the machine-shift key, 0 for the symbol-shift key and for a key that presses
    // nothing. For a picture of which host key is which machine key.
    uint8_t code_pressed_alone(uint8_t vk) const;

    // A key pressed or let go by the program rather than by a host key (typing pasted text):
    // a code still held by a host key stays pressed.
    void set_typed_code(uint8_t code, bool down);

    // The keys held and what each pressed, the latches, the rules and the matrix in force.
    template <class Archive>
    void state(Archive& archive);

    DEVICE* target = nullptr;  // where update_outputs sends the row bits
    int32_t target_signal = 0;
    std::array<uint8_t, 256> key_state{};  // 0x80 pressed, 0x00 released
    uint8_t selected_row = 0;
    int32_t symbol_shift = 0;
    int32_t machine_shift = 0;
    int32_t assign_loaded = 0;  // 1: the key-assign file's rules are in use
    uint8_t symbol_shift_key = 0;
    uint8_t machine_shift_key = 0;
    std::array<uint8_t, 256> remap_table{};
    std::array<uint8_t, 256> symbol_plain_table{};
    std::array<uint8_t, 256> symbol_shifted_table{};
    std::string assign_path;
    KeyMatrix key_matrix = builtin_key_matrix;
    // The bits of each row as the machine last read them, for the status line.
    int32_t last_row_bits[10] = {};
    // Where a faulty key-assign file is reported.
    MachineEvents* events = nullptr;

private:
    void press(uint8_t code);
    void press_shift_codes();
    void release_shift_codes();
    void release(uint8_t code) { key_state[code] &= 0x7F; }
    uint8_t take_symbol_shift(int32_t down);
    uint8_t take_machine_shift(int32_t down);
    uint8_t finish_with_shift(uint8_t code, int32_t down);
    uint8_t translate_under_symbol_shift(uint8_t code, int32_t down);
    void forget_held_keys();

    std::bitset<256> held;                       // host keys down
    std::array<std::bitset<256>, 256> pressed_by{};  // per host key, the codes it pressed
    std::array<uint8_t, 256> holders{};          // per code, the held host keys that pressed it
    std::optional<uint8_t> key_going_down;       // the host key whose presses are being recorded
};
