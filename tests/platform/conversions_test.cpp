// The desktop layer's translations of what the program describes: dropped URIs to paths,
// filter patterns to the file chooser's, '&' mnemonics to GTK's, dialog units to pixels.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/desktop/common_dialogs.h"
#include "platform/desktop/dialog_units.h"
#include "platform/desktop/menu_bar.h"
#include "platform/desktop/uri_list.h"
#include "tests/support/case_name.h"

namespace {

struct DropCase {
    std::string name;
    std::string uri_list;
    std::optional<std::string> path;
    friend void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }
};

class DroppedFileTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(DroppedFileTest, FirstLocalFile) {
    EXPECT_EQ(platform::desktop::first_local_file(GetParam().uri_list), GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(
    UriList, DroppedFileTest,
    ::testing::Values(DropCase{"PlainFile", "file:///home/user/game.mzt\r\n", "/home/user/game.mzt"},
                      DropCase{"WithoutLineEnd", "file:///tmp/a.mzt", "/tmp/a.mzt"},
                      DropCase{"EscapedCharacters", "file:///tmp/My%20Tapes/%C3%A9t%C3%A9.mzt\r\n",
                               "/tmp/My Tapes/\xC3\xA9t\xC3\xA9.mzt"},
                      DropCase{"FirstOfSeveral", "file:///tmp/one.mzt\r\nfile:///tmp/two.mzt\r\n", "/tmp/one.mzt"},
                      DropCase{"CommentLinesSkipped", "# from a file manager\r\nfile:///tmp/b.mzt\r\n", "/tmp/b.mzt"},
                      DropCase{"Localhost", "file://localhost/tmp/c.mzt\r\n", "/tmp/c.mzt"},
                      DropCase{"OtherMachine", "file://far-away-host.example/tmp/d.mzt\r\n", std::nullopt},
                      DropCase{"NotAFile", "https://example.org/e.mzt\r\n", std::nullopt},
                      DropCase{"Empty", "", std::nullopt},
                      DropCase{"Garbage", "\r\n\r\n", std::nullopt}),
    CaseName());

struct TextCase {
    std::string name;
    std::string given;
    std::string expected;
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class ChooserPatternTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ChooserPatternTest, MatchesAsTheDesktopSystemDoes) {
    EXPECT_EQ(platform::desktop::chooser_pattern(GetParam().given), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(FilterPattern, ChooserPatternTest,
                         ::testing::Values(TextCase{"EveryFile", "*.*", "*"},
                                           TextCase{"AnyCaseOfTheExtension", "*.mzt", "*.[mM][zZ][tT]"},
                                           TextCase{"DigitsStay", "*.m12", "*.[mM]12"},
                                           TextCase{"Star", "*", "*"}),
                         CaseName());

class MnemonicLabelTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(MnemonicLabelTest, AmpersandBecomesUnderscore) {
    EXPECT_EQ(platform::desktop::MenuBar::mnemonic_label(GetParam().given), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Mnemonic, MnemonicLabelTest,
                         ::testing::Values(TextCase{"InParentheses", "Control(&C)", "Control(_C)"},
                                           TextCase{"First", "&Volume", "_Volume"},
                                           TextCase{"TrailingBlankKept", "Save MZT(&S) ", "Save MZT(_S) "},
                                           TextCase{"None", "Stretch", "Stretch"},
                                           TextCase{"DoubledAmpersandIsPlain", "Load && Go", "Load & Go"},
                                           TextCase{"UnderscoreIsPlain", "Max_60", "Max__60"},
                                           TextCase{"LoneAmpersandAtTheEnd", "A&", "A&"}),
                         CaseName());

TEST(DialogUnits, QuarterCharacterAcrossEighthDown) {
    const platform::desktop::DialogBaseUnits base{8, 16};
    EXPECT_EQ(platform::desktop::dialog_x_to_pixels(203, base), 406);
    EXPECT_EQ(platform::desktop::dialog_y_to_pixels(107, base), 214);
}

TEST(DialogUnits, FractionsOfAPixelAreDropped) {
    const platform::desktop::DialogBaseUnits base{7, 15};
    EXPECT_EQ(platform::desktop::dialog_x_to_pixels(125, base), 218);  // 218.75
    EXPECT_EQ(platform::desktop::dialog_y_to_pixels(14, base), 26);    // 26.25
    EXPECT_EQ(platform::desktop::dialog_x_to_pixels(0, base), 0);
}

}  // namespace
