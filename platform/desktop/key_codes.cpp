/*
 * Turns key events into virtual-key codes by two routes: a table indexed by hardware keycode, and
 * a mapping from the keyval through contiguous ranges and then a list of single symbols.
 * KeyTranslator chooses between them with one flag fixed at construction;
 * keymap_uses_evdev_keycodes gives the kind of answer that flag needs, by probing a few keys. In
 * both routes 0 means that no code was found, and that is what lets a gap in the keycode table
 * fall through to the keyval.
 */
#include "platform/desktop/key_codes.h"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <array>
#include <utility>

namespace platform::desktop {

namespace {

// Virtual-key codes beyond letters and digits.
constexpr uint8_t VK_BACK = 0x08;
constexpr uint8_t VK_TAB = 0x09;
constexpr uint8_t VK_RETURN = 0x0D;
constexpr uint8_t VK_CONTROL = 0x11;
constexpr uint8_t VK_PAUSE = 0x13;
constexpr uint8_t VK_CAPITAL = 0x14;
constexpr uint8_t VK_ESCAPE = 0x1B;
constexpr uint8_t VK_SPACE = 0x20;
constexpr uint8_t VK_PRIOR = 0x21;
constexpr uint8_t VK_NEXT = 0x22;
constexpr uint8_t VK_END = 0x23;
constexpr uint8_t VK_HOME = 0x24;
constexpr uint8_t VK_LEFT = 0x25;
constexpr uint8_t VK_UP = 0x26;
constexpr uint8_t VK_RIGHT = 0x27;
constexpr uint8_t VK_DOWN = 0x28;
constexpr uint8_t VK_SNAPSHOT = 0x2C;
constexpr uint8_t VK_INSERT = 0x2D;
constexpr uint8_t VK_DELETE = 0x2E;
constexpr uint8_t VK_LWIN = 0x5B;
constexpr uint8_t VK_RWIN = 0x5C;
constexpr uint8_t VK_APPS = 0x5D;
// Base of ten consecutive codes; virtual_key_of_keyval adds the keypad digit to it.
constexpr uint8_t VK_NUMPAD0 = 0x60;
constexpr uint8_t VK_MULTIPLY = 0x6A;
constexpr uint8_t VK_ADD = 0x6B;
constexpr uint8_t VK_SUBTRACT = 0x6D;
constexpr uint8_t VK_DECIMAL = 0x6E;
constexpr uint8_t VK_DIVIDE = 0x6F;
// Base of a consecutive run: F1 to F24 are 0x70 to 0x87, reached by adding an offset.
constexpr uint8_t VK_F1 = 0x70;
constexpr uint8_t VK_NUMLOCK = 0x90;
constexpr uint8_t VK_SCROLL = 0x91;
constexpr uint8_t VK_OEM_1 = 0xBA;       // ;:
constexpr uint8_t VK_OEM_PLUS = 0xBB;    // =+
constexpr uint8_t VK_OEM_COMMA = 0xBC;   // ,<
constexpr uint8_t VK_OEM_MINUS = 0xBD;   // -_
constexpr uint8_t VK_OEM_PERIOD = 0xBE;  // .>
constexpr uint8_t VK_OEM_2 = 0xBF;       // /?
constexpr uint8_t VK_OEM_3 = 0xC0;       // `~
constexpr uint8_t VK_OEM_4 = 0xDB;       // [{
constexpr uint8_t VK_OEM_5 = 0xDC;       // \|
constexpr uint8_t VK_OEM_6 = 0xDD;       // ]}
constexpr uint8_t VK_OEM_7 = 0xDE;       // '"
constexpr uint8_t VK_OEM_102 = 0xE2;     // the extra key left of Z on ISO keyboards

// Hardware keycode (evdev + 8) to virtual-key code. The keypad is left to the keyval, which
// follows Num Lock as the desktop system's codes do.
constexpr std::array<uint8_t, 256> keycode_table = [] {
    // Entries not filled below stay 0, which KeyTranslator reads as "ask the keyval".
    std::array<uint8_t, 256> table{};
    // Writes the codes at consecutive keycodes from `first` on, so leaving one out of a list
    // shifts all that follow it. The table is built at compile time, where an index past its end
    // does not compile.
    auto row = [&table](uint16_t first, std::initializer_list<uint8_t> codes) {
        for (uint8_t code : codes) table[first++] = code;
    };
    // Covers keycodes 9 to 62. Q is the 16th entry and lands on 24; the closing VK_SHIFT lands on
    // 62, which has to agree with RIGHT_SHIFT_KEYCODE.
    row(9, {VK_ESCAPE, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', VK_OEM_MINUS, VK_OEM_PLUS, VK_BACK,
            VK_TAB, 'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', VK_OEM_4, VK_OEM_6, VK_RETURN,
            VK_CONTROL, 'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', VK_OEM_1, VK_OEM_7, VK_OEM_3, VK_SHIFT,
            VK_OEM_5, 'Z', 'X', 'C', 'V', 'B', 'N', 'M', VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2, VK_SHIFT});
    // Starts at 64 because 63 is the keypad's multiply key. F1 falls on 67 and F10 on 76; the
    // keypad block after Scroll Lock at 78 stays 0.
    row(64, {VK_MENU, VK_SPACE, VK_CAPITAL, VK_F1, VK_F1 + 1, VK_F1 + 2, VK_F1 + 3, VK_F1 + 4, VK_F1 + 5,
             VK_F1 + 6, VK_F1 + 7, VK_F1 + 8, VK_F1 + 9, VK_NUMLOCK, VK_SCROLL});
    row(94, {VK_OEM_102, VK_F1 + 10, VK_F1 + 11});
    // Keycodes 104 and 106, the keypad's Enter and divide keys, are skipped on either side of
    // right Control and resolve through keyval_table.
    row(105, {VK_CONTROL});
    row(107, {VK_SNAPSHOT, VK_MENU});
    row(110, {VK_HOME, VK_UP, VK_PRIOR, VK_LEFT, VK_RIGHT, VK_END, VK_DOWN, VK_NEXT, VK_INSERT, VK_DELETE});
    row(127, {VK_PAUSE});
    row(133, {VK_LWIN, VK_RWIN, VK_APPS});
    return table;
}();

// Keyvals with no pattern to them, as a US layout gives them.
constexpr std::pair<uint32_t, uint8_t> keyval_table[] = {
    {GDK_KEY_exclam, '1'}, {GDK_KEY_at, '2'}, {GDK_KEY_numbersign, '3'}, {GDK_KEY_dollar, '4'},
    {GDK_KEY_percent, '5'}, {GDK_KEY_asciicircum, '6'}, {GDK_KEY_ampersand, '7'}, {GDK_KEY_asterisk, '8'},
    {GDK_KEY_parenleft, '9'}, {GDK_KEY_parenright, '0'},
    {GDK_KEY_minus, VK_OEM_MINUS}, {GDK_KEY_underscore, VK_OEM_MINUS},
    {GDK_KEY_equal, VK_OEM_PLUS}, {GDK_KEY_plus, VK_OEM_PLUS},
    {GDK_KEY_bracketleft, VK_OEM_4}, {GDK_KEY_braceleft, VK_OEM_4},
    {GDK_KEY_bracketright, VK_OEM_6}, {GDK_KEY_braceright, VK_OEM_6},
    {GDK_KEY_semicolon, VK_OEM_1}, {GDK_KEY_colon, VK_OEM_1},
    {GDK_KEY_apostrophe, VK_OEM_7}, {GDK_KEY_quotedbl, VK_OEM_7},
    {GDK_KEY_grave, VK_OEM_3}, {GDK_KEY_asciitilde, VK_OEM_3},
    {GDK_KEY_backslash, VK_OEM_5}, {GDK_KEY_bar, VK_OEM_5},
    {GDK_KEY_comma, VK_OEM_COMMA}, {GDK_KEY_less, VK_OEM_COMMA},
    {GDK_KEY_period, VK_OEM_PERIOD}, {GDK_KEY_greater, VK_OEM_PERIOD},
    {GDK_KEY_slash, VK_OEM_2}, {GDK_KEY_question, VK_OEM_2},
    {GDK_KEY_space, VK_SPACE}, {GDK_KEY_Return, VK_RETURN}, {GDK_KEY_KP_Enter, VK_RETURN},
    {GDK_KEY_Escape, VK_ESCAPE}, {GDK_KEY_Tab, VK_TAB}, {GDK_KEY_ISO_Left_Tab, VK_TAB},
    {GDK_KEY_BackSpace, VK_BACK},
    {GDK_KEY_Shift_L, VK_SHIFT}, {GDK_KEY_Shift_R, VK_SHIFT},
    {GDK_KEY_Control_L, VK_CONTROL}, {GDK_KEY_Control_R, VK_CONTROL},
    {GDK_KEY_Alt_L, VK_MENU}, {GDK_KEY_Alt_R, VK_MENU}, {GDK_KEY_Meta_L, VK_MENU}, {GDK_KEY_Meta_R, VK_MENU},
    {GDK_KEY_ISO_Level3_Shift, VK_MENU},
    {GDK_KEY_Caps_Lock, VK_CAPITAL}, {GDK_KEY_Num_Lock, VK_NUMLOCK}, {GDK_KEY_Scroll_Lock, VK_SCROLL},
    {GDK_KEY_Pause, VK_PAUSE}, {GDK_KEY_Print, VK_SNAPSHOT},
    {GDK_KEY_Super_L, VK_LWIN}, {GDK_KEY_Super_R, VK_RWIN}, {GDK_KEY_Menu, VK_APPS},
    {GDK_KEY_Home, VK_HOME}, {GDK_KEY_End, VK_END}, {GDK_KEY_Page_Up, VK_PRIOR}, {GDK_KEY_Page_Down, VK_NEXT},
    {GDK_KEY_Left, VK_LEFT}, {GDK_KEY_Up, VK_UP}, {GDK_KEY_Right, VK_RIGHT}, {GDK_KEY_Down, VK_DOWN},
    {GDK_KEY_Insert, VK_INSERT}, {GDK_KEY_Delete, VK_DELETE},
    // The keypad without Num Lock gives the editing keys.
    {GDK_KEY_KP_Home, VK_HOME}, {GDK_KEY_KP_End, VK_END}, {GDK_KEY_KP_Page_Up, VK_PRIOR},
    {GDK_KEY_KP_Page_Down, VK_NEXT}, {GDK_KEY_KP_Left, VK_LEFT}, {GDK_KEY_KP_Up, VK_UP},
    {GDK_KEY_KP_Right, VK_RIGHT}, {GDK_KEY_KP_Down, VK_DOWN}, {GDK_KEY_KP_Insert, VK_INSERT},
    {GDK_KEY_KP_Delete, VK_DELETE}, {GDK_KEY_KP_Begin, 0x0C},
    {GDK_KEY_KP_Multiply, VK_MULTIPLY}, {GDK_KEY_KP_Add, VK_ADD}, {GDK_KEY_KP_Subtract, VK_SUBTRACT},
    {GDK_KEY_KP_Decimal, VK_DECIMAL}, {GDK_KEY_KP_Divide, VK_DIVIDE},
};

}  // namespace

// The bounds test makes keycodes of 256 and above answer 0 like any other unknown key.
uint8_t virtual_key_of_keycode(uint16_t hardware_keycode) {
    return hardware_keycode < keycode_table.size() ? keycode_table[hardware_keycode] : 0;
}

// Letters and digits have keyvals equal to their ASCII codes, so both cases of a letter fold to
// the capital: 'q' is 'A' + 16, which is 'Q'. Keypad digits and function keys are offsets from
// their base: keypad 7 gives 0x60 + 7 = 0x67, F11 gives 0x70 + 10 = 0x7A. Only what is outside
// these ranges needs the linear search.
uint8_t virtual_key_of_keyval(uint32_t keyval) {
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return static_cast<uint8_t>('A' + (keyval - GDK_KEY_a));
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return static_cast<uint8_t>(keyval);
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return static_cast<uint8_t>(keyval);
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9) return static_cast<uint8_t>(VK_NUMPAD0 + (keyval - GDK_KEY_KP_0));
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24) return static_cast<uint8_t>(VK_F1 + (keyval - GDK_KEY_F1));
    for (const auto& [symbol, code] : keyval_table) {
        if (symbol == keyval) return code;
    }
    return 0;
}

// One key out of place is enough to answer false, as is a symbol for which `keycodes_of` returns
// an empty list.
bool keymap_uses_evdev_keycodes(const std::function<std::vector<uint16_t>(uint32_t keyval)>& keycodes_of) {
    constexpr std::pair<uint32_t, uint16_t> fixed_keys[] = {
        {GDK_KEY_Escape, 9}, {GDK_KEY_BackSpace, 22}, {GDK_KEY_Tab, 23}, {GDK_KEY_Return, 36}, {GDK_KEY_space, 65},
    };
    return std::all_of(std::begin(fixed_keys), std::end(fixed_keys), [&](const auto& key) {
        const std::vector<uint16_t> keycodes = keycodes_of(key.first);
        // A symbol can sit on several keys, so the expected keycode may be anywhere in the list.
        return std::find(keycodes.begin(), keycodes.end(), key.second) != keycodes.end();
    });
}

// With evdev numbering, keycode 24 is 'Q' even where the layout makes it type 'a'. Keycode 87,
// keypad 1, is 0 in the table, so its keyval decides: 0x61 with Num Lock on, VK_END with it off.
uint8_t KeyTranslator::virtual_key(uint16_t hardware_keycode, uint32_t keyval) const {
    const uint8_t code = by_keycode ? virtual_key_of_keycode(hardware_keycode) : 0;
    return code != 0 ? code : virtual_key_of_keyval(keyval);
}

// Both Shift keys share VK_SHIFT, so the side cannot be told from virtual_key's result and has to
// be read from the raw event. With evdev numbering the keyval is ignored here.
bool KeyTranslator::is_right_shift(uint16_t hardware_keycode, uint32_t keyval) const {
    return by_keycode ? hardware_keycode == RIGHT_SHIFT_KEYCODE : keyval == GDK_KEY_Shift_R;
}

}  // namespace platform::desktop
