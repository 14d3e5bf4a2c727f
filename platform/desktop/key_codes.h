// Host keys to the virtual-key codes of a US keyboard. On X servers that number their keys the
// Linux way (evdev code + 8, as Xorg, Xvfb and XWayland do) the hardware keycode names the
// physical key whatever the layout; elsewhere the key's symbol is read as a US layout gives it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace platform::desktop {

// The virtual-key code of an evdev-numbered hardware keycode, 0 for a key outside the table.
uint8_t virtual_key_of_keycode(uint16_t hardware_keycode);

// The virtual-key code of a GDK keyval as a US layout produces it (either case of a letter,
// a digit or its shifted symbol), 0 when no key of a US keyboard gives it.
uint8_t virtual_key_of_keyval(uint32_t keyval);

// Whether the keymap puts the keys every layout shares (Escape, Tab, BackSpace, Return, space)
// at their evdev keycodes. `keycodes_of` answers the hardware keycodes that give a keyval.
bool keymap_uses_evdev_keycodes(const std::function<std::vector<uint16_t>(uint32_t keyval)>& keycodes_of);

// The hardware keycode of the right Shift key on an evdev-numbered server.
constexpr uint16_t RIGHT_SHIFT_KEYCODE = 62;

constexpr uint8_t VK_SHIFT = 0x10;
constexpr uint8_t VK_MENU = 0x12;  // either Alt

class KeyTranslator {
public:
    explicit KeyTranslator(bool evdev_keycodes) : by_keycode(evdev_keycodes) {}

    // The key's virtual-key code: from the hardware keycode where the server numbers keys the
    // evdev way and the key is in the table, else from its keyval. 0: no code for it.
    uint8_t virtual_key(uint16_t hardware_keycode, uint32_t keyval) const;
    bool is_right_shift(uint16_t hardware_keycode, uint32_t keyval) const;

private:
    bool by_keycode;
};

}  // namespace platform::desktop
