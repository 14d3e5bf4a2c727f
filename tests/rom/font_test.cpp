// The character generator: the glyph sources' format, and the built-in FONT.ROM against the
// display-code layout that programs rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "tests/support/case_name.h"
#include "tests/support/run_program.h"
#include "tools/font_rom/glyph_source.h"

namespace {

using font_rom::GlyphSet;

// One glyph row of eight equal pixels, with its line end.
std::string rows_of(char pixel) { return std::string(8, pixel) + "\n"; }

std::string glyph(const std::string& code, const std::string& rows) { return "glyph " + code + " name\n" + rows; }

// Rows alternate between blank and full, starting with a blank one.
std::string eight_rows() {
    std::string rows;
    for (int i = 0; i < 8; ++i) rows += rows_of(i % 2 ? '#' : '.');
    return rows;
}

// The source packs in what the format tolerates: a comment, an empty line, a lower-case code, a CR
// before the line end and blanks after a row. An empty answer means that no fault was found.
TEST(GlyphSourceTest, ReadsCodesAndRowsLeftmostPixelAsBitSeven) {
    std::istringstream source(
        "; a comment\n\nglyph 4a J\n#.......\r\n.......#\n........\n........\n........\n........\n........\n"
        "####....  \n");
    GlyphSet glyphs;
    EXPECT_EQ(font_rom::add_glyphs(source, "test.txt", glyphs), "");
    EXPECT_TRUE(glyphs.defined[0x4A]);
    // '#' in the leftmost place sets bit 7 and in the rightmost bit 0, so "####...." reads 0xF0.
    EXPECT_EQ(glyphs.rows[0x4A][0], 0x80);
    EXPECT_EQ(glyphs.rows[0x4A][1], 0x01);
    EXPECT_EQ(glyphs.rows[0x4A][7], 0xF0);
}

struct BadSourceCase {
    const char* name;
    std::string source;
    // The whole message, starting with the file name that the test passes in.
    std::string error;
    friend void PrintTo(const BadSourceCase& c, std::ostream* os) { *os << c.name; }
};

class BadGlyphSourceTest : public ::testing::TestWithParam<BadSourceCase> {};

TEST_P(BadGlyphSourceTest, NamesTheLineAndTheFault) {
    std::istringstream source(GetParam().source);
    GlyphSet glyphs;
    EXPECT_EQ(font_rom::add_glyphs(source, "f.txt", glyphs), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, BadGlyphSourceTest,
    ::testing::Values(
        BadSourceCase{"NotAGlyphLine", "glyph 01 A\n" + eight_rows() + "letter B\n",
                      "f.txt:10: expected \"glyph CODE name\", got 'letter B'"},
        BadSourceCase{"CodeNotHex", glyph("G1", eight_rows()), "f.txt:1: the code must be two hex digits, got 'glyph G1 name'"},
        BadSourceCase{"CodeTooLong", "glyph 123 name\n" + eight_rows(),
                      "f.txt:1: the code must be two hex digits, got 'glyph 123 name'"},
        BadSourceCase{"DrawnTwice", glyph("05", eight_rows()) + glyph("05", eight_rows()),
                      "f.txt:10: glyph 05 is drawn twice"},
        BadSourceCase{"RowTooShort", glyph("07", "#######\n"), "f.txt:2: a row of glyph 07 must be 8 of '#' and '.'"},
        BadSourceCase{"RowWithAnotherMark", glyph("07", "###x####\n"), "f.txt:2: a row of glyph 07 must be 8 of '#' and '.'"},
        BadSourceCase{"EndsInsideAGlyph", glyph("08", "........\n........\n"), "f.txt: glyph 08 ends after 2 of its 8 rows"}),
    CaseName());

// At most eight codes are named and "..." stands for the rest; two missing glyphs are listed in
// full.
TEST(GlyphSourceTest, MissingGlyphsAreCountedAndTheFirstNamed) {
    GlyphSet glyphs;
    glyphs.defined.fill(true);
    EXPECT_EQ(font_rom::missing_glyphs(glyphs), "");
    glyphs.defined[0x00] = glyphs.defined[0xFF] = false;
    EXPECT_EQ(font_rom::missing_glyphs(glyphs), "2 glyphs are not drawn: 00 FF");
    glyphs.defined.fill(false);
    EXPECT_EQ(font_rom::missing_glyphs(glyphs), "256 glyphs are not drawn: 00 01 02 03 04 05 06 07 ...");
}

// Two banks of 256 glyphs at 8 bytes each make 4096 bytes. Row 3 of glyph 0x41 is at byte 523 and
// its inverse 2048 bytes later, at 2571, where 0x7E becomes 0x81. Glyph 0x00 was not drawn, so its
// rows are zero and its inverse is 0xFF.
TEST(GlyphSourceTest, ImageHoldsBankZeroThenItsInverse) {
    GlyphSet glyphs;
    glyphs.rows[0x41] = {0x18, 0x24, 0x42, 0x7E, 0x42, 0x42, 0x42, 0x00};
    const std::vector<uint8_t> image = font_rom::font_image(glyphs);
    ASSERT_EQ(image.size(), 4096u);
    EXPECT_EQ(image[0x41 * 8 + 3], 0x7E);
    EXPECT_EQ(image[(0x100 + 0x41) * 8 + 3], 0x81);
    EXPECT_EQ(image[(0x100 + 0x00) * 8], 0xFF);
}

// --- the built-in FONT.ROM ----------------------------------------------------------------

class BuiltInFontTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so glyph_of() and the loops do not
    // index past the end of a short file.
    void SetUp() override { ASSERT_EQ(font.size(), 4096u); }
    // Takes the eight rows from bank zero; codes go up to 0xFF.
    std::vector<uint8_t> glyph_of(unsigned code) const {
        return {font.begin() + code * 8, font.begin() + code * 8 + 8};
    }
    const std::vector<uint8_t> font = read_file(BUILTIN_FONT);
};

// Ties bank one to bank zero byte by byte, which is why the other tests look at bank zero alone.
// The assertion stops at the first difference instead of reporting up to 2048 of them.
TEST_F(BuiltInFontTest, BankOneIsTheInverseOfBankZero) {
    for (size_t i = 0; i < 2048; ++i) ASSERT_EQ(font[2048 + i], font[i] ^ 0xFF) << "byte " << i;
}

struct ShapeCase {
    std::string name;
    unsigned code;
    std::vector<uint8_t> rows;
    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

// Rows of a shape given as a test on pixel (x from the left, y from the top).
template <class Lit>
std::vector<uint8_t> shape(Lit lit) {
    std::vector<uint8_t> rows(8, 0);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // x counts from the left, so x = 0 sets 0x80 and x = 7 sets 0x01, the same bit order
            // as in the glyph sources.
            if (lit(x, y)) rows[static_cast<size_t>(y)] |= static_cast<uint8_t>(0x80 >> x);
        }
    }
    return rows;
}

// Builds 42 cases: 16 lines, 11 blocks and 15 quarter-cell patterns. Each needs a name of its own,
// because the names become the test names.
std::vector<ShapeCase> shape_cases() {
    std::vector<ShapeCase> cases;
    // The index is the row that is lit: code 0x74 at index 2 draws a line in row 2. The next table
    // does the same for columns.
    const unsigned horizontal[8] = {0x70, 0x30, 0x74, 0x34, 0x78, 0x38, 0x7C, 0x3C};
    const unsigned vertical[8] = {0x71, 0x31, 0x75, 0x35, 0x79, 0x39, 0x7D, 0x3D};
    for (int i = 0; i < 8; ++i) {
        cases.push_back({"HorizontalLineRow" + std::to_string(i), horizontal[i], shape([i](int, int y) { return y == i; })});
        cases.push_back({"VerticalLineColumn" + std::to_string(i), vertical[i], shape([i](int x, int) { return x == i; })});
    }
    const std::vector<ShapeCase> blocks = {
        {"TopQuarter", 0x36, shape([](int, int y) { return y < 2; })},
        {"TopHalf", 0x7A, shape([](int, int y) { return y < 4; })},
        {"BottomHalf", 0x3A, shape([](int, int y) { return y >= 4; })},
        {"BottomQuarter", 0x3E, shape([](int, int y) { return y >= 6; })},
        {"LeftQuarter", 0x37, shape([](int x, int) { return x < 2; })},
        {"LeftHalf", 0x7B, shape([](int x, int) { return x < 4; })},
        {"RightHalf", 0x3B, shape([](int x, int) { return x >= 4; })},
        {"RightQuarter", 0x3F, shape([](int x, int) { return x >= 6; })},
        {"FullBlock", 0x43, shape([](int, int) { return true; })},
        {"Blank", 0x00, shape([](int, int) { return false; })},
        {"QuarterCellBlank", 0xF0, shape([](int, int) { return false; })},
    };
    cases.insert(cases.end(), blocks.begin(), blocks.end());
    // Starts at 1 because the pattern without any quarter lit is already among the blocks as code
    // 0xF0.
    for (unsigned bits = 1; bits < 16; ++bits) {
        // Bit 0 is the upper left quarter, bit 1 the upper right, bit 2 the lower left and bit 3
        // the lower right. For 0xF6 bits 1 and 2 are set, so rows 0 to 3 are 0x0F and rows 4 to 7
        // are 0xF0.
        cases.push_back({"QuarterCells" + hex_byte(0xF0 + bits), 0xF0 + bits, shape([bits](int x, int y) {
                             return (bits >> ((x >= 4 ? 1 : 0) + (y >= 4 ? 2 : 0))) & 1;
                         })});
    }
    return cases;
}

class FontShapeTest : public BuiltInFontTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(FontShapeTest, GlyphHasItsShape) { EXPECT_EQ(glyph_of(GetParam().code), GetParam().rows); }

INSTANTIATE_TEST_SUITE_P(Layout, FontShapeTest, ::testing::ValuesIn(shape_cases()), CaseName());

// Characters that must be told apart on the screen have glyphs that differ, and none of
// them is blank.
TEST_F(BuiltInFontTest, LettersAndDigitsAreDistinctAndVisible) {
    // Gathers 76 codes: 26 capitals, 26 small letters, 10 digits and 14 others.
    std::vector<unsigned> codes;
    for (unsigned c = 0x01; c <= 0x1A; ++c) codes.push_back(c);         // A-Z
    for (unsigned c = 0x81; c <= 0x9A; ++c) codes.push_back(c);         // a-z
    for (unsigned c = 0x20; c <= 0x29; ++c) codes.push_back(c);         // 0-9
    for (unsigned c : {0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x49, 0x4F, 0x51, 0x52, 0x54, 0x55, 0x57, 0x59}) {
        codes.push_back(c);
    }
    std::set<std::vector<uint8_t>> seen;
    const std::vector<uint8_t> blank(8, 0);
    for (unsigned code : codes) {
        const std::vector<uint8_t> rows = glyph_of(code);
        EXPECT_NE(rows, blank) << "code " << hex_byte(code);
        // The insertion fails when the same eight rows are already in the set, so the message
        // names the later glyph of a matching pair. Glyphs that differ in a single pixel count as
        // distinct.
        EXPECT_TRUE(seen.insert(rows).second) << "code " << hex_byte(code) << " looks like another";
    }
}

}  // namespace
