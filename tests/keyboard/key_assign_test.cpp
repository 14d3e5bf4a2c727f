#include "keyboard/key_assign.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "keyboard_fixture.h"

namespace {

// One record: content padded with blanks to 20 characters, then CR LF.
std::string record(std::string content) {
    // Resizing also cuts content longer than 20 characters, so records of a wrong length have to
    // be spelled out by hand in the cases below.
    content.resize(20, ' ');
    return content + "\r\n";
}

// The eight column records that describe `matrix`: record 1 holds bit 7 of rows 0-9.
std::string matrix_records(const KeyMatrix& matrix) {
    // Ten rows at two hex digits each fill the 20 characters exactly, so record() adds no blanks
    // here. The record for a bit is number 8 - bit: bit 7 comes first and bit 0 is record 8.
    std::string records;
    for (int bit = 7; bit >= 0; --bit) {
        std::string content;
        for (const auto& row : matrix) {
            // Two digits and the closing NUL.
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X", row[bit]);
            content += pair;
        }
        records += record(content);
    }
    return records;
}

std::string terminator() { return record(std::string(20, '-')); }

// The same records with LF line ends.
std::string lf_line_ends(std::string records) {
    // Each pass erases one CR and leaves its LF, so the search runs out of pairs and the loop
    // ends. A record shrinks from 22 to 21 bytes.
    for (size_t at; (at = records.find("\r\n")) != std::string::npos;) records.erase(at, 1);
    return records;
}

// A layout different from the built-in one in every used place: each row's codes reversed.
KeyMatrix reversed_matrix() {
    KeyMatrix matrix = builtin_key_matrix;
    for (auto& row : matrix) std::reverse(row.begin(), row.end());
    return matrix;
}

class KeyAssignTest : public KeyboardFixture {
protected:
    int load(const std::string& content) {
        return load_key_assign(keyboard, write_file("ka.txt", content));
    }
    std::vector<std::string> messages() const { return events.faults; }
};

struct FileCase {
    const char* name;
    std::string content;
    int answer;
    // Without a value the case demands that no box was shown.
    std::optional<std::string> message;
};

void PrintTo(const FileCase& file, std::ostream* out) { *out << file.name; }

class KeyAssignFileTest : public KeyAssignTest, public ::testing::WithParamInterface<FileCase> {};

// A faulty file must raise exactly one box: loading stops at the first fault instead of listing
// the rest. The answer is also kept in assign_loaded, and the two must agree.
TEST_P(KeyAssignFileTest, AnswersAndReportsFaults) {
    const FileCase& file = GetParam();
    EXPECT_EQ(load(file.content), file.answer);
    EXPECT_EQ(keyboard.assign_loaded, file.answer);
    if (file.message) {
        EXPECT_EQ(messages(), std::vector<std::string>{*file.message});
    } else {
        EXPECT_TRUE(messages().empty());
    }
}

const std::string matrix = matrix_records(builtin_key_matrix);

INSTANTIATE_TEST_SUITE_P(
    Files, KeyAssignFileTest,
    ::testing::Values(
        FileCase{"MatrixAndTerminator", matrix + terminator(), 1, std::nullopt},
        FileCase{"TerminatorFirst", terminator() + "anything at all", 1, std::nullopt},
        FileCase{"EndsWithoutTerminator", matrix + record("0D= 2E"), 1, std::nullopt},
        FileCase{"Empty", "", 1, std::nullopt},
        FileCase{"TextAfterTerminatorIgnored", matrix + record("-end") + "not a record\n", 1, std::nullopt},
        FileCase{"DashStartsTerminatorNotCommand", matrix + record("-D= 2E") + record("zz"), 1, std::nullopt},
        FileCase{"DashAloneEndsTheFile", matrix + "-\r\n" + record("zz"), 1, std::nullopt},
        FileCase{"DashAndANoteEndTheFile", matrix + "- the end\n", 1, std::nullopt},
        FileCase{"DashWithoutLineEndEndsTheFile", matrix + "-", 1, std::nullopt},
        FileCase{"LfLineEnds", lf_line_ends(matrix + record("0D= 2E") + terminator()), 1, std::nullopt},
        FileCase{"MixedLineEnds", matrix + lf_line_ends(record("0D= 2E")) + record("0D=K31"), 1, std::nullopt},
        FileCase{"ShortRecordWithLf", std::string(19, '0') + "\n", 0, "Line 1 is too long in ka.txt"},
        FileCase{"LongRecordWithLf", std::string(21, '0') + "\n", 0, "Line 1 is too long in ka.txt"},
        FileCase{"CrWithoutLf", matrix + std::string(20, ' ') + "\r", 0, "Line 9 is too long in ka.txt"},
        FileCase{"LfFileFaultKeepsItsLineNumber", lf_line_ends(matrix + record("0D=X2E")), 0,
                 "Command error at Line 9 in ka.txt"},
        FileCase{"ShortRecord", std::string(19, '0') + "\r\n" + matrix, 0,
                 "Line 1 is too long in ka.txt"},
        FileCase{"LongRecord", std::string(21, '0') + "\r\n", 0, "Line 1 is too long in ka.txt"},
        FileCase{"LastLineWithoutLineEnd", matrix + std::string(20, ' '), 0, "Line 9 is too long in ka.txt"},
        FileCase{"LastLineCut", matrix + record("0D= 2E") + "0D= 2", 0, "Line 10 is too long in ka.txt"},
        FileCase{"BadSecondDigitInLastColumn", matrix.substr(0, 7 * 22) + record("0000000000000000000x"), 0,
                 "Hex error at Line 8 in ka.txt"},
        FileCase{"EqualsMissing", matrix + record("0D  2E"), 0, "'=' is missing at Line 9 in ka.txt"},
        FileCase{"BadCommandKey", matrix + record("0X= 2E"), 0, "Hex error at Line 9 in ka.txt"},
        FileCase{"BadCommandValue", matrix + record("0D=K2Q"), 0, "Hex error at Line 9 in ka.txt"},
        FileCase{"UnknownCommand", matrix + record("0D=X2E"), 0, "Command error at Line 9 in ka.txt"},
        FileCase{"FaultAfterGoodCommands", matrix + record("0D= 2E") + record("41=k31") + record("0D=?"), 0,
                 "Command error at Line 11 in ka.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyAssignTest, LfFileSetsTheMatrixAndTheRules) {
    const KeyMatrix reversed = reversed_matrix();
    ASSERT_EQ(load(lf_line_ends(matrix_records(reversed) + record("0D= 2E") + terminator())), 1);
    EXPECT_EQ(keyboard.key_matrix, reversed);
    EXPECT_EQ(keyboard.remap_table[0x0D], 0x2E);
}

TEST_F(KeyAssignTest, MissingOrUnreadableFileAnswersZeroSilently) {
    const KeyMatrix before = keyboard.key_matrix;
    EXPECT_EQ(load_key_assign(keyboard, directory.file("absent.txt")), 0);
    EXPECT_EQ(load_key_assign(keyboard, directory.path.string()), 0);  // a directory cannot be read
    EXPECT_EQ(keyboard.assign_loaded, 0);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(keyboard.key_matrix, before);
}

TEST_F(KeyAssignTest, MatrixRecordsReplaceTheColumns) {
    const KeyMatrix wanted = reversed_matrix();
    ASSERT_EQ(load(matrix_records(wanted) + terminator()), 1);
    EXPECT_EQ(keyboard.key_matrix, wanted);
}

TEST_F(KeyAssignTest, LowerCaseDigitsAreHex) {
    ASSERT_EQ(load(record("abcdefabcdefabcdefab") + terminator()), 1);
    const uint8_t expected[10] = {0xAB, 0xCD, 0xEF, 0xAB, 0xCD, 0xEF, 0xAB, 0xCD, 0xEF, 0xAB};
    for (int row = 0; row < 10; ++row) EXPECT_EQ(keyboard.key_matrix[row][7], expected[row]) << row;
}

TEST_F(KeyAssignTest, BadMatrixPairKeepsWhatWasReadAndStoresZero) {
    // Record 2 (bit 6) fails at its fifth pair; record 1 and the first four pairs stay.
    const KeyMatrix before = keyboard.key_matrix;
    const KeyMatrix wanted = reversed_matrix();
    std::string content = matrix_records(wanted).substr(0, 22) + record("11121314G5161718191A") + terminator();
    ASSERT_EQ(load(content), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"Hex error at Line 2 in ka.txt"});
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(keyboard.key_matrix[row][7], wanted[row][7]);
        EXPECT_EQ(keyboard.key_matrix[row][6], row < 4 ? 0x11 + row : row == 4 ? 0 : before[row][6]);
        for (int bit = 0; bit < 6; ++bit) EXPECT_EQ(keyboard.key_matrix[row][bit], before[row][bit]);
    }
}

TEST_F(KeyAssignTest, FifthPairStartingWithGInFirstRecord) {
    const KeyMatrix before = keyboard.key_matrix;
    ASSERT_EQ(load(record("01020304G5060708090A")), 0);
    EXPECT_EQ(messages(), std::vector<std::string>{"Hex error at Line 1 in ka.txt"});
    for (int row = 0; row < 10; ++row) {
        EXPECT_EQ(keyboard.key_matrix[row][7], row < 4 ? row + 1 : row == 4 ? 0 : before[row][7]) << row;
    }
}

// The first load sets a remap and moves both shift keys to 0x75 and 0x76. The second file holds no
// commands, yet the remap must be gone and the keys back at 0x14 and 0x23, so rules do not pile up
// from one load to the next.
TEST_F(KeyAssignTest, EachCallStartsTheFileRulesAfresh) {
    ASSERT_EQ(load(matrix + record("0D= 2E") + record("75=L") + record("76=R") + terminator()), 1);
    ASSERT_EQ(load(terminator()), 1);
    EXPECT_EQ(keyboard.remap_table[0x0D], 0);
    EXPECT_EQ(keyboard.symbol_shift_key, 0x14);
    EXPECT_EQ(keyboard.machine_shift_key, 0x23);
}

// Loading while keys are down changes the rules but not the pressed codes or the symbol shift
// latch.
TEST_F(KeyAssignTest, LeavesKeyStatesAndLatchesAlone) {
    keyboard.key_down_event(0x10);
    keyboard.key_down_event(0x41);
    const Codes pressed = pressed_codes();
    ASSERT_EQ(load(matrix + terminator()), 1);
    EXPECT_EQ(pressed_codes(), pressed);
    EXPECT_EQ(keyboard.symbol_shift, 1);
}

// Typing under the file's rules; every file holds the built-in matrix, then the commands.
struct RuleCase {
    const char* name;
    // Contents for record(), written in this order after the matrix; a later command for the same
    // key replaces an earlier one.
    std::vector<std::string> commands;
    bool right_shift;
    std::vector<KeyEvent> events;
    // The complete set after the last event, so a stray extra code fails the case too.
    std::set<uint8_t> pressed;
};

void PrintTo(const RuleCase& rule, std::ostream* out) { *out << rule.name; }

class FileRulesTest : public KeyAssignTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(FileRulesTest, PressesWhatTheFileSays) {
    const RuleCase& rule = GetParam();
    std::string content = matrix;
    for (const std::string& command : rule.commands) content += record(command);
    write_file("ka.txt", content + terminator());
    keyboard.initialize();
    ASSERT_EQ(keyboard.assign_loaded, 1);
    host_right_shift = rule.right_shift;
    play(rule.events);
    EXPECT_EQ(pressed_codes(), Codes{rule.pressed});
}

// A blank after '=' remaps a key, K gives the plain code under symbol shift, and S gives the code
// together with the shift codes. Remapping comes first: with "70= 41" and "41=K31", key 0x70 under
// symbol shift becomes 0x41 and then presses 0x31. A remap to 00 means none, so the key presses
// its own code again. L and R choose the symbol and machine shift keys; once 0x75 is chosen, 0x14
// is an ordinary key.
INSTANTIATE_TEST_SUITE_P(
    Commands, FileRulesTest,
    ::testing::Values(
        RuleCase{"EmptyTablesBackspaceOwnCode", {}, false, {down(0x08)}, {0x08}},
        RuleCase{"EmptyTablesSymbolShiftLetterGetsShift", {}, false, {down(0x10), down(0x41)},
                 with_shift({0x41})},
        RuleCase{"SymbolShiftAlonePressesNothing", {}, false, {down(0x10)}, {}},
        RuleCase{"RightShiftIsMachineShift", {}, true, {down(0x10)}, shift_codes},
        RuleCase{"InsertWithoutShiftGivesShiftedDelete", {}, false, {down(0x2D)}, with_shift({0x2E})},
        RuleCase{"ReturnRemappedToDelete", {"0D= 2E"}, false, {down(0x0D)}, {0x2E}},
        RuleCase{"LaterRecordClearsRemap", {"0D= 2E", "0D= 00"}, false, {down(0x0D)}, {0x0D}},
        RuleCase{"PlainUnderSymbolShift", {"41=K31"}, false, {down(0x10), down(0x41)}, {0x31}},
        RuleCase{"ShiftedUnderSymbolShift", {"42=S39"}, false, {down(0x10), down(0x42)}, with_shift({0x39})},
        RuleCase{"LowerCaseCommands", {"41=k31", "42=s39"}, false, {down(0x10), down(0x41), down(0x42)},
                 with_shift({0x31, 0x39})},
        RuleCase{"SymbolTablesUseRemappedCode", {"70= 41", "41=K31"}, false, {down(0x10), down(0x70)}, {0x31}},
        RuleCase{"PlainReleasedAfterShift", {"41=K31"}, false,
                 {down(0x10), down(0x41), up(0x10), up(0x41)}, {}},
        RuleCase{"ShiftedReleasedAfterShift", {"42=S39"}, false,
                 {down(0x10), down(0x42), up(0x10), up(0x42)}, {}},
        RuleCase{"DefaultSymbolAndMachineKeys", {"14=L", "23=R"}, false,
                 {down(0x14), down(0x41), up(0x14), down(0x23)}, with_shift({0x41})},
        RuleCase{"SymbolShiftKeyCommand", {"75=L"}, false, {down(0x75), down(0x41)}, with_shift({0x41})},
        RuleCase{"SymbolShiftKeyAlonePressesNothing", {"75=l"}, false, {down(0x75)}, {}},
        RuleCase{"CapsLockNoLongerSymbolShift", {"75=L"}, false, {down(0x14)}, {0x14}},
        RuleCase{"MachineShiftKeyCommand", {"76=R"}, false, {down(0x76)}, shift_codes},
        RuleCase{"MachineShiftKeyReleased", {"76=r"}, false,
                 {down(0x76), down(0x41), up(0x41), up(0x76)}, {}},
        // A key-up releases what its key-down pressed, under the file's rules too.
        RuleCase{"LetterReleasedUnderShiftPressedWithout", {"41=K31"}, false,
                 {down(0x41), down(0x10), up(0x41), up(0x10)}, {}},
        RuleCase{"RemappedKeyReleasedUnderShift", {"0D= 41", "41=K31"}, false,
                 {down(0x0D), down(0x10), up(0x0D), up(0x10)}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyAssignTest, HugeFileIsReadRecordByRecord) {
    // About 22 MB of commands: read to its end with the last command in force.
    std::string content = matrix;
    // The 1,000,001 command records come to 22,000,022 bytes; reserving them at once spares
    // repeated reallocation.
    content.reserve(content.size() + 1'000'001 * 22);
    for (int i = 0; i < 1'000'000; ++i) content += record("0D= 2E");
    // Differs from the million records before it, so finding 0x2F proves that the last one was
    // read. No terminator follows, so the end of the file ends the loading.
    content += record("0D= 2F");
    ASSERT_EQ(load(content), 1);
    EXPECT_EQ(keyboard.remap_table[0x0D], 0x2F);
}

}  // namespace

// The program's own keys are the machine's only where a key-assign file gives them a meaning.
TEST_F(KeyAssignTest, AFileClaimsTheHostKeysItGivesAMeaning) {
    keyboard.initialize();
    EXPECT_FALSE(keyboard.claims(0x13)) << "the built-in rules claim nothing";
    ASSERT_EQ(load(matrix + record("13= 41") + record("6B=K31") + record("91=R") + terminator()), 1);
    for (uint8_t vk : {0x13, 0x6B, 0x91, 0x41}) EXPECT_TRUE(keyboard.claims(vk)) << int(vk);
    for (uint8_t vk : {0x6D, 0x7B}) EXPECT_FALSE(keyboard.claims(vk)) << int(vk);
}
