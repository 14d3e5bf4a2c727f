// Host keys to the virtual-key codes of a US keyboard: by the physical key where the X server
// numbers keys the evdev way, by the key's symbol elsewhere.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/desktop/key_codes.h"
#include "tests/support/case_name.h"

namespace {

using platform::desktop::KeyTranslator;

struct KeyCase {
    const char* name;
    uint16_t keycode;        // evdev + 8
    uint32_t keyval;         // as a US layout gives it unshifted
    uint32_t shifted_keyval; // and shifted (0: the same)
    uint8_t virtual_key;
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

const KeyCase us_keys[] = {
    {"Escape", 9, GDK_KEY_Escape, 0, 0x1B},
    {"Digit1", 10, GDK_KEY_1, GDK_KEY_exclam, 0x31},
    {"Digit2", 11, GDK_KEY_2, GDK_KEY_at, 0x32},
    {"Digit6", 15, GDK_KEY_6, GDK_KEY_asciicircum, 0x36},
    {"Digit9", 18, GDK_KEY_9, GDK_KEY_parenleft, 0x39},
    {"Digit0", 19, GDK_KEY_0, GDK_KEY_parenright, 0x30},
    {"Minus", 20, GDK_KEY_minus, GDK_KEY_underscore, 0xBD},
    {"Equal", 21, GDK_KEY_equal, GDK_KEY_plus, 0xBB},
    {"Backspace", 22, GDK_KEY_BackSpace, 0, 0x08},
    {"Tab", 23, GDK_KEY_Tab, GDK_KEY_ISO_Left_Tab, 0x09},
    {"Q", 24, GDK_KEY_q, GDK_KEY_Q, 0x51},
    {"Y", 29, GDK_KEY_y, GDK_KEY_Y, 0x59},
    {"P", 33, GDK_KEY_p, GDK_KEY_P, 0x50},
    {"BracketLeft", 34, GDK_KEY_bracketleft, GDK_KEY_braceleft, 0xDB},
    {"BracketRight", 35, GDK_KEY_bracketright, GDK_KEY_braceright, 0xDD},
    {"Return", 36, GDK_KEY_Return, 0, 0x0D},
    {"ControlLeft", 37, GDK_KEY_Control_L, 0, 0x11},
    {"A", 38, GDK_KEY_a, GDK_KEY_A, 0x41},
    {"L", 46, GDK_KEY_l, GDK_KEY_L, 0x4C},
    {"Semicolon", 47, GDK_KEY_semicolon, GDK_KEY_colon, 0xBA},
    {"Quote", 48, GDK_KEY_apostrophe, GDK_KEY_quotedbl, 0xDE},
    {"Backquote", 49, GDK_KEY_grave, GDK_KEY_asciitilde, 0xC0},
    {"ShiftLeft", 50, GDK_KEY_Shift_L, 0, 0x10},
    {"Backslash", 51, GDK_KEY_backslash, GDK_KEY_bar, 0xDC},
    {"Z", 52, GDK_KEY_z, GDK_KEY_Z, 0x5A},
    {"M", 58, GDK_KEY_m, GDK_KEY_M, 0x4D},
    {"Comma", 59, GDK_KEY_comma, GDK_KEY_less, 0xBC},
    {"Period", 60, GDK_KEY_period, GDK_KEY_greater, 0xBE},
    {"Slash", 61, GDK_KEY_slash, GDK_KEY_question, 0xBF},
    {"ShiftRight", 62, GDK_KEY_Shift_R, 0, 0x10},
    {"AltLeft", 64, GDK_KEY_Alt_L, 0, 0x12},
    {"Space", 65, GDK_KEY_space, 0, 0x20},
    {"CapsLock", 66, GDK_KEY_Caps_Lock, 0, 0x14},
    {"F1", 67, GDK_KEY_F1, 0, 0x70},
    {"F9", 75, GDK_KEY_F9, 0, 0x78},
    {"F10", 76, GDK_KEY_F10, 0, 0x79},
    {"F11", 95, GDK_KEY_F11, 0, 0x7A},
    {"F12", 96, GDK_KEY_F12, 0, 0x7B},
    {"ControlRight", 105, GDK_KEY_Control_R, 0, 0x11},
    {"AltRight", 108, GDK_KEY_Alt_R, 0, 0x12},
    {"Home", 110, GDK_KEY_Home, 0, 0x24},
    {"ArrowUp", 111, GDK_KEY_Up, 0, 0x26},
    {"PageUp", 112, GDK_KEY_Page_Up, 0, 0x21},
    {"ArrowLeft", 113, GDK_KEY_Left, 0, 0x25},
    {"ArrowRight", 114, GDK_KEY_Right, 0, 0x27},
    {"End", 115, GDK_KEY_End, 0, 0x23},
    {"ArrowDown", 116, GDK_KEY_Down, 0, 0x28},
    {"PageDown", 117, GDK_KEY_Page_Down, 0, 0x22},
    {"Insert", 118, GDK_KEY_Insert, 0, 0x2D},
    {"Delete", 119, GDK_KEY_Delete, 0, 0x2E},
};

class UsKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(UsKeyTest, HardwareKeycodeGivesTheKeysCode) {
    EXPECT_EQ(platform::desktop::virtual_key_of_keycode(GetParam().keycode), GetParam().virtual_key);
}

TEST_P(UsKeyTest, KeyvalOfAUsLayoutGivesTheSameCodeShiftedOrNot) {
    const KeyCase& key = GetParam();
    EXPECT_EQ(platform::desktop::virtual_key_of_keyval(key.keyval), key.virtual_key);
    if (key.shifted_keyval != 0) {
        EXPECT_EQ(platform::desktop::virtual_key_of_keyval(key.shifted_keyval), key.virtual_key);
    }
}

INSTANTIATE_TEST_SUITE_P(KeyCodes, UsKeyTest, ::testing::ValuesIn(us_keys), CaseName());

TEST(KeyCodes, TheExtraIsoKeyLeftOfZIsOem102) {
    EXPECT_EQ(platform::desktop::virtual_key_of_keycode(94), 0xE2);
}

TEST(KeyCodes, KeysOutsideTheTablesHaveNoCode) {
    EXPECT_EQ(platform::desktop::virtual_key_of_keycode(0), 0);
    EXPECT_EQ(platform::desktop::virtual_key_of_keycode(255), 0);
    EXPECT_EQ(platform::desktop::virtual_key_of_keyval(GDK_KEY_AudioRaiseVolume), 0);
    EXPECT_EQ(platform::desktop::virtual_key_of_keyval(GDK_KEY_eacute), 0);
}

TEST(KeyTranslator, OnAnEvdevServerTheLayoutDoesNotMoveKeys) {
    const KeyTranslator keys(true);
    // A German layout swaps Y and Z: the key in the US Y place still gives Y.
    EXPECT_EQ(keys.virtual_key(29, GDK_KEY_z), 0x59);
    EXPECT_EQ(keys.virtual_key(52, GDK_KEY_y), 0x5A);
    // A French layout puts '&' on the 1 key.
    EXPECT_EQ(keys.virtual_key(10, GDK_KEY_ampersand), 0x31);
}

TEST(KeyTranslator, TheKeypadFollowsItsKeyvalAndNumLock) {
    const KeyTranslator keys(true);
    EXPECT_EQ(keys.virtual_key(79, GDK_KEY_KP_7), 0x67);
    EXPECT_EQ(keys.virtual_key(79, GDK_KEY_KP_Home), 0x24);
    EXPECT_EQ(keys.virtual_key(104, GDK_KEY_KP_Enter), 0x0D);
}

TEST(KeyTranslator, ElsewhereTheKeyvalDecides) {
    const KeyTranslator keys(false);
    // XQuartz numbers A as 8: a keycode from our table would give the wrong key.
    EXPECT_EQ(keys.virtual_key(8, GDK_KEY_a), 0x41);
    EXPECT_EQ(keys.virtual_key(29, GDK_KEY_z), 0x5A);
}

TEST(KeyTranslator, RightShiftIsItsKeycodeOrItsKeyval) {
    EXPECT_TRUE(KeyTranslator(true).is_right_shift(62, GDK_KEY_Shift_R));
    EXPECT_FALSE(KeyTranslator(true).is_right_shift(50, GDK_KEY_Shift_L));
    EXPECT_TRUE(KeyTranslator(false).is_right_shift(68, GDK_KEY_Shift_R));
    EXPECT_FALSE(KeyTranslator(false).is_right_shift(62, GDK_KEY_Shift_L));
}

TEST(KeymapCheck, EvdevKeycodesAreRecognisedByTheKeysEveryLayoutShares) {
    const std::map<uint32_t, std::vector<uint16_t>> evdev{
        {GDK_KEY_Escape, {9}}, {GDK_KEY_BackSpace, {22}}, {GDK_KEY_Tab, {23}}, {GDK_KEY_Return, {36}},
        {GDK_KEY_space, {65}}};
    auto lookup = [](const std::map<uint32_t, std::vector<uint16_t>>& keymap) {
        return [&keymap](uint32_t keyval) {
            auto found = keymap.find(keyval);
            return found == keymap.end() ? std::vector<uint16_t>{} : found->second;
        };
    };
    EXPECT_TRUE(platform::desktop::keymap_uses_evdev_keycodes(lookup(evdev)));

    std::map<uint32_t, std::vector<uint16_t>> other = evdev;
    other[GDK_KEY_Return] = {44};  // a server with keycodes of its own
    EXPECT_FALSE(platform::desktop::keymap_uses_evdev_keycodes(lookup(other)));
    EXPECT_FALSE(platform::desktop::keymap_uses_evdev_keycodes(lookup({})));
}

}  // namespace
