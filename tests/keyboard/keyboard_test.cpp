#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "keyboard/key_assign.h"
#include "keyboard_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/recording_device.h"

namespace {

// Under the built-in rules Caps Lock acts as symbol shift, just as left Shift does.
constexpr uint8_t VK_BACK = 0x08, VK_CONTROL = 0x11, VK_CAPS_LOCK = 0x14, VK_ESCAPE = 0x1B;
// End is the built-in machine shift key.
constexpr uint8_t VK_PAGE_UP = 0x21, VK_END = 0x23, VK_INSERT = 0x2D, VK_DELETE = 0x2E;
constexpr uint8_t VK_1 = 0x31, VK_2 = 0x32, VK_A = 0x41, VK_D = 0x44, VK_E = 0x45, VK_Q = 0x51, VK_T = 0x54;

// Typing on the built-in rules: which key codes end up pressed and what the rows read.
struct TypingCase {
    const char* name;
    bool right_shift;  // what the host answers when asked whether right Shift is down
    std::vector<KeyEvent> events;
    // Compared as a whole, so a code left over from an earlier event fails the case.
    std::set<uint8_t> pressed;
    std::map<int, uint32_t> rows;  // rows not listed read 0xFF
};

void PrintTo(const TypingCase& typing, std::ostream* out) { *out << typing.name; }

// Runs on the built-in rules. Each case starts with a fresh keyboard and an empty program
// directory.
class BuiltInTypingTest : public KeyboardFixture, public ::testing::WithParamInterface<TypingCase> {
protected:
    void SetUp() override {
        // Has to come first: it installs the headless platform and points the host at the
        // temporary directory, where initialize() looks for ka.txt.
        KeyboardFixture::SetUp();
        keyboard.initialize();  // no ka.txt: the built-in rules
        ASSERT_EQ(keyboard.assign_loaded, 0);
    }
};

TEST_P(BuiltInTypingTest, PressesTheTranslatedCodes) {
    const TypingCase& typing = GetParam();
    host_right_shift = typing.right_shift;
    play(typing.events);
    EXPECT_EQ(pressed_codes(), Codes{typing.pressed});
    for (uint32_t row = 0; row < 10; ++row) {
        auto expected = typing.rows.find(static_cast<int>(row));
        EXPECT_EQ(read_row(row), expected == typing.rows.end() ? 0xFFu : expected->second) << "row " << row;
    }
}

// A under left Shift presses 0x31 with the shift codes: row 5 loses bit 7 (0x7F) and row 8 loses
// bit 0 (0xFE). Q under left Shift gives 0x31 without them. When both are held and A goes up, the
// shift codes go with it, but 0x31 stays because Q still holds it. A release undoes what that
// key's own press did, so the outcome does not depend on whether Shift went up or down in between.
INSTANTIATE_TEST_SUITE_P(
    Keys, BuiltInTypingTest,
    ::testing::Values(
        TypingCase{"LetterOwnCode", false, {down(VK_A)}, {0x41}, {{4, 0x7F}}},
        TypingCase{"LetterReleased", false, {down(VK_A), up(VK_A)}, {}, {}},
        TypingCase{"LeftShiftAlonePressesNothing", false, {down(VK_SHIFT)}, {}, {}},
        TypingCase{"CapsLockAlonePressesNothing", false, {down(VK_CAPS_LOCK)}, {}, {}},
        TypingCase{"LeftShiftAGivesShifted1", false, {down(VK_SHIFT), down(VK_A)}, with_shift({0x31}),
                   {{5, 0x7F}, {8, 0xFE}}},
        TypingCase{"CapsLockAGivesShifted1", false, {down(VK_CAPS_LOCK), down(VK_A)}, with_shift({0x31}),
                   {{5, 0x7F}, {8, 0xFE}}},
        TypingCase{"LeftShiftQGives1Alone", false, {down(VK_SHIFT), down(VK_Q)}, {0x31}, {{5, 0x7F}}},
        TypingCase{"LeftShiftDigitGetsMachineShift", false, {down(VK_SHIFT), down(VK_1)}, with_shift({0x31}),
                   {{5, 0x7F}, {8, 0xFE}}},
        TypingCase{"ShiftReleasedBeforeLetter", false,
                   {down(VK_SHIFT), down(VK_Q), up(VK_SHIFT), up(VK_Q)}, {}, {}},
        TypingCase{"ShiftReleasedAfterLetter", false,
                   {down(VK_SHIFT), down(VK_A), up(VK_A), up(VK_SHIFT)}, {}, {}},
        TypingCase{"ShiftedLetterReleasedAfterShift", false,
                   {down(VK_SHIFT), down(VK_A), up(VK_SHIFT), up(VK_A)}, {}, {}},
        TypingCase{"RightShiftAGivesShiftedA", true, {down(VK_SHIFT), down(VK_A)}, with_shift({0x41}),
                   {{4, 0x7F}, {8, 0xFE}}},
        TypingCase{"RightShiftAloneGivesShift", true, {down(VK_SHIFT)}, shift_codes, {{8, 0xFE}}},
        TypingCase{"RightShiftReleased", true, {down(VK_SHIFT), down(VK_A), up(VK_A), up(VK_SHIFT)}, {}, {}},
        TypingCase{"EndQGivesShiftedQ", false, {down(VK_END), down(VK_Q)}, with_shift({0x51}),
                   {{2, 0x7F}, {8, 0xFE}}},
        TypingCase{"BackspaceGivesDelete", false, {down(VK_BACK)}, {0x2E}, {{7, 0xBF}}},
        TypingCase{"EscapeGivesBackspace", false, {down(VK_ESCAPE)}, {0x08}, {{8, 0x7F}}},
        TypingCase{"InsertGivesShiftedDelete", false, {down(VK_INSERT)}, with_shift({0x2E}),
                   {{7, 0xBF}, {8, 0xFE}}},
        TypingCase{"PageUpGivesShiftedDelete", false, {down(VK_PAGE_UP)}, with_shift({0x2E}),
                   {{7, 0xBF}, {8, 0xFE}}},
        TypingCase{"InsertReleased", false, {down(VK_INSERT), up(VK_INSERT)}, {}, {}},
        TypingCase{"PageUpReleased", false, {down(VK_PAGE_UP), up(VK_PAGE_UP)}, {}, {}},
        TypingCase{"SymbolShiftInsertGivesShiftedInsert", false, {down(VK_SHIFT), down(VK_INSERT)},
                   with_shift({0x2D}), {{7, 0x7F}, {8, 0xFE}}},
        TypingCase{"SymbolShiftDeleteGivesInsertAlone", false, {down(VK_SHIFT), down(VK_DELETE)}, {0x2D},
                   {{7, 0x7F}}},
        TypingCase{"SymbolShiftInsertReleasedAfterShift", false,
                   {down(VK_SHIFT), down(VK_INSERT), up(VK_SHIFT), up(VK_INSERT)}, {}, {}},
        TypingCase{"InsertReleasedWhileShiftHeld", false,
                   {down(VK_INSERT), down(VK_SHIFT), up(VK_INSERT), up(VK_SHIFT)}, {}, {}},
        TypingCase{"DeleteReleasedWhileShiftHeld", false,
                   {down(VK_DELETE), down(VK_SHIFT), up(VK_DELETE), up(VK_SHIFT)}, {}, {}},
        TypingCase{"ControlPressesAllThree", false, {down(VK_CONTROL)}, {0x11, 0xA2, 0xA3}, {{8, 0xBF}}},
        TypingCase{"ControlReleasesAllThree", false, {down(VK_CONTROL), up(VK_CONTROL)}, {}, {}},
        TypingCase{"CodeZeroPressesNothing", false, {down(0x00)}, {}, {}},
        // A key-up releases what its key-down pressed, whatever the shift keys did meanwhile.
        TypingCase{"LetterReleasedUnderShiftPressedWithout", false,
                   {down(VK_A), down(VK_SHIFT), up(VK_A), up(VK_SHIFT)}, {}, {}},
        TypingCase{"QReleasedUnderShiftPressedWithout", false,
                   {down(VK_Q), down(VK_SHIFT), up(VK_Q), up(VK_SHIFT)}, {}, {}},
        TypingCase{"QuoteTypedFastAfterT", false,
                   {down(VK_T), down(VK_SHIFT), down(VK_2), up(VK_T), up(VK_2), up(VK_SHIFT)}, {}, {}},
        TypingCase{"RightShiftHandedOverToLeftShift", false,
                   {right_shift_down(), down(VK_A), right_shift_up(), down(VK_SHIFT), up(VK_A), up(VK_SHIFT)},
                   {}, {}},
        TypingCase{"ShiftedLetterHeldAfterShiftUp", false, {right_shift_down(), down(VK_A), right_shift_up()},
                   with_shift({0x41}), {{4, 0x7F}, {8, 0xFE}}},
        // A code stays pressed while another held key pressed it too.
        TypingCase{"RolloverKeepsTheDigit", false, {down(VK_A), down(VK_1), up(VK_A)}, {0x31}, {{5, 0x7F}}},
        TypingCase{"SymbolCodeSharedByAAndQ", false, {down(VK_SHIFT), down(VK_A), down(VK_Q), up(VK_A)},
                   {0x31}, {{5, 0x7F}}},
        TypingCase{"SymbolCodeSharedByEAndD", false, {down(VK_SHIFT), down(VK_E), down(VK_D), up(VK_E)},
                   with_shift({0x33}), {{5, 0xDF}, {8, 0xFE}}},
        TypingCase{"SharedCodeGoesWithTheLastHolder", false,
                   {down(VK_SHIFT), down(VK_A), down(VK_Q), up(VK_A), up(VK_Q), up(VK_SHIFT)}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A port A value selects a row by its low four bits; rows 10-15 have no keys.
struct RowSelectCase {
    uint32_t port_a;
    // Pressed in every case, so a row without keys must read 0xFF even though a key is down
    // elsewhere.
    uint8_t vk;  // a key on the row that should be selected, if any
    uint32_t expected;
    // Rows without keys have no entry to write, hence -1, which matches no row in the check.
    int stored_row;  // the last_row_bits entry written, or -1
};

class RowSelectTest : public KeyboardFixture, public ::testing::WithParamInterface<RowSelectCase> {};

TEST_P(RowSelectTest, ReadsTheSelectedRowAndRemembersItsBits) {
    const RowSelectCase& selection = GetParam();
    keyboard.initialize();
    keyboard.key_down_event(selection.vk);
    for (auto& bits : keyboard.last_row_bits) bits = 0x1234;
    EXPECT_EQ(read_row(selection.port_a), selection.expected);
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(keyboard.last_row_bits[row], row == selection.stored_row ? int32_t(selection.expected) : 0x1234)
            << "row " << row;
    }
}

// 0x13 selects row 3, since the upper bits are dropped. 0x0C and 0x1B select rows 12 and 11, which
// have no keys: they read 0xFF and store nothing.
INSTANTIATE_TEST_SUITE_P(PortA, RowSelectTest,
                         ::testing::Values(RowSelectCase{0x04, VK_A, 0x7F, 4},
                                           RowSelectCase{0x13, 0x49, 0x7F, 3},  // I on row 3
                                           RowSelectCase{0x0C, VK_A, 0xFF, -1},
                                           RowSelectCase{0x1B, VK_A, 0xFF, -1}),
                         [](const auto& info) { return "PortA" + hex_byte(info.param.port_a); });

TEST_F(KeyboardFixture, InitializeForgetsKeysAndRereadsProgramDirectoryFile) {
    write_file("ka.txt", std::string(20, '-') + "\r\n");
    std::string other = write_file("other.txt", "bad\r\n");
    keyboard.initialize();
    keyboard.key_down_event(VK_A);
    read_row(4);
    load_key_assign(keyboard, other);
    keyboard.assign_path = other;
    ASSERT_EQ(keyboard.assign_loaded, 0);
    events.faults.clear();

    // As the machine's reset does: the program directory's file again.
    keyboard.assign_path = directory.file("ka.txt");
    keyboard.reset();
    EXPECT_EQ(pressed_codes(), Codes{});
    EXPECT_EQ(keyboard.selected_row, 0);
    for (int32_t bits : keyboard.last_row_bits) EXPECT_EQ(bits, 0xFF);
    EXPECT_EQ(keyboard.assign_loaded, 1);
    EXPECT_TRUE(events.faults.empty());
}

// Had A's hold on 0x31 survived the reset, releasing key 1 would leave 0x31 pressed, because a
// code stays down while another key holds it.
TEST_F(KeyboardFixture, ResetForgetsWhichKeysPressedWhat) {
    keyboard.initialize();
    play({down(VK_SHIFT), down(VK_A)});  // A holds 0x31
    keyboard.reset();
    EXPECT_TRUE(keyboard.held_keys().empty());
    play({down(VK_1), up(VK_1)});
    EXPECT_EQ(pressed_codes(), Codes{});
}

// The list names host keys, not the codes they press: Shift is in it although it presses nothing
// by itself here. A repeated key-down, as auto-repeat sends it, does not count twice, so one
// key-up removes A.
TEST_F(KeyboardFixture, HeldKeysAreTheHostKeysDown) {
    keyboard.initialize();
    play({down(VK_SHIFT), down(VK_A), down(VK_A), down(VK_Q), up(VK_A)});
    EXPECT_EQ(keyboard.held_keys(), (std::vector<uint8_t>{VK_SHIFT, VK_Q}));
    // Releasing all of them, as a window that loses the focus does, leaves nothing pressed.
    for (uint8_t vk : keyboard.held_keys()) keyboard.key_up_event(vk);
    EXPECT_TRUE(keyboard.held_keys().empty());
    EXPECT_EQ(pressed_codes(), Codes{});
}

TEST_F(KeyboardFixture, UpdateOutputsSendsTheSelectedRowToItsTarget) {
    keyboard.initialize();
    keyboard.update_outputs();  // no target yet: nothing to do
    RecordingDevice target;
    keyboard.target = &target;
    // Passed on as the signal's id.
    keyboard.target_signal = 1;
    keyboard.key_down_event(VK_A);
    keyboard.receive_signal(KEYBOARD::SIG_ROW_SELECT, 4, 0x7F);
    keyboard.update_outputs();
    // Exactly one signal: neither the key press nor the row selection sends anything by itself,
    // only the call to update_outputs() does. Its value is row 4 with A's bit 7 cleared, and the
    // mask covers all eight bits.
    ASSERT_EQ(target.signals.size(), 1u);
    EXPECT_EQ(target.signals[0].id, 1);
    EXPECT_EQ(target.signals[0].value, 0x7Fu);
    EXPECT_EQ(target.signals[0].mask, 0xFFu);
}

}  // namespace
