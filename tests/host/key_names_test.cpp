#include "host/key_names.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/case_name.h"

namespace {

TEST(KeyNames, EveryCodeHasANameThatGivesItBack) {
    for (int code = 0; code < 256; ++code) {
        const std::string name = key_name(static_cast<uint8_t>(code));
        EXPECT_EQ(key_code_of(name), code) << name;
    }
}

struct NamedCode {
    const char* name;
    uint8_t code;
    friend void PrintTo(const NamedCode& c, std::ostream* os) { *os << c.name; }
};

class KeyNamesOfCodes : public ::testing::TestWithParam<NamedCode> {};

TEST_P(KeyNamesOfCodes, NameTheVirtualKeyInAnyCase) {
    const NamedCode& c = GetParam();
    EXPECT_EQ(key_name(c.code), c.name);
    std::string lower = c.name, upper = c.name;
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(key_code_of(lower), c.code);
    EXPECT_EQ(key_code_of(upper), c.code);
}

// The codes the desktop platform delivers (platform/desktop/key_codes.cpp), at the ends of each
// range and for the keys the program's commands use.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyNamesOfCodes,
    ::testing::Values(NamedCode{"A", 0x41}, NamedCode{"Z", 0x5A}, NamedCode{"0", 0x30}, NamedCode{"9", 0x39},
                      NamedCode{"F1", 0x70}, NamedCode{"F10", 0x79}, NamedCode{"F11", 0x7A}, NamedCode{"F12", 0x7B},
                      NamedCode{"F24", 0x87}, NamedCode{"Keypad0", 0x60}, NamedCode{"Keypad9", 0x69},
                      NamedCode{"KeypadMultiply", 0x6A}, NamedCode{"KeypadPlus", 0x6B},
                      NamedCode{"KeypadMinus", 0x6D}, NamedCode{"KeypadDecimal", 0x6E},
                      NamedCode{"KeypadDivide", 0x6F}, NamedCode{"Pause", 0x13}, NamedCode{"ScrollLock", 0x91},
                      NamedCode{"Menu", 0x5D}, NamedCode{"Space", 0x20}, NamedCode{"Return", 0x0D},
                      NamedCode{"Left", 0x25}, NamedCode{"Up", 0x26}, NamedCode{"Right", 0x27},
                      NamedCode{"Down", 0x28}, NamedCode{"Escape", 0x1B}, NamedCode{"Shift", 0x10},
                      NamedCode{"IntlBackslash", 0xE2}, NamedCode{"Grave", 0xC0}),
    CaseName());

TEST(KeyNames, NoneIsNoKey) {
    EXPECT_EQ(key_name(0), "none");
    EXPECT_EQ(key_code_of("None"), 0);
}

TEST(KeyNames, ACodeWithoutANameIsWrittenInHexAndAnyCodeIsReadSo) {
    EXPECT_EQ(key_name(0x5E), "0x5E");
    EXPECT_EQ(key_name(0xFF), "0xFF");
    EXPECT_EQ(key_code_of("0x5E"), 0x5E);
    EXPECT_EQ(key_code_of("0X5e"), 0x5E);
    EXPECT_EQ(key_code_of("0x7"), 0x07);
    EXPECT_EQ(key_code_of("0x41"), 0x41);
}

TEST(KeyNames, AnythingElseIsNoKey) {
    for (const char* name : {"", "0x", "0x123", "0xG1", "x41", "Pouse", "F0", "F25", "Keypad10", " A", "A ", "AB",
                             "none!", "Keypad"}) {
        EXPECT_EQ(key_code_of(name), std::nullopt) << "'" << name << "'";
    }
}

}  // namespace
