#include "display/display.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temporary_directory.h"

namespace {

constexpr uint32_t black = 0x000000;
constexpr uint32_t blue = 0x0000FF;
constexpr uint32_t white = 0xFFFFFF;

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(directory.path.empty()); }

    void write_font(const std::vector<uint8_t>& bytes) { directory.write("FONT.ROM", bytes); }
    // A full character generator that is blank except for the given glyph lines.
    void write_font_with(std::initializer_list<std::pair<int, uint8_t>> glyph_bytes) {
        std::vector<uint8_t> font(4096, 0);
        for (auto [index, pattern] : glyph_bytes) font[index] = pattern;
        write_font(font);
    }
    // Creates the display only now, so that it loads the font written by the test.
    DISPLAY& start_display() {
        display.emplace();
        display->font_path = directory.file("FONT.ROM");
        display->text_vram_link = text_vram.data();
        display->color_vram_link = color_vram.data();
        display->initialize();
        return *display;
    }
    // Pixel x of display line y, found through the bottom-up layout rather than line_pixels.
    uint32_t pixel(int x, int y) const { return display->pixels()[(199 - y) * 320 + x]; }
    std::vector<uint32_t> line(int y) const {
        return {display->line_pixels(y), display->line_pixels(y) + 320};
    }

    TemporaryDirectory directory;
    std::array<uint8_t, 2048> text_vram{};
    std::array<uint8_t, 2048> color_vram{};
    // Optional so that construction waits for start_display; a plain member would be built before
    // SetUp has set the program directory.
    std::optional<DISPLAY> display;
};

// Bit 7 of the attribute picks the glyph bank, bits 4 to 6 the foreground and bits 0 to 2 the
// background. 0xF1 is thus the second bank, white (7) on blue (1).
struct CellCase {
    const char* name;
    uint8_t attribute;
    std::array<uint32_t, 8> expected;  // the eight pixels of glyph line 0 of cell 0
};

void PrintTo(const CellCase& cell, std::ostream* out) { *out << cell.name; }

class DisplayCellTest : public DisplayTest, public ::testing::WithParamInterface<CellCase> {};

TEST_P(DisplayCellTest, DrawsGlyphFromBankInAttributeColours) {
    // Glyph 0x41 and glyph 0x141 have mirror-image patterns, so the bank shows in the pixels.
    write_font_with({{0x41 * 8, 0xF0}, {0x141 * 8, 0x0F}});
    start_display();
    text_vram[0] = 0x41;
    color_vram[0] = GetParam().attribute;
    display->render_line(0);
    auto drawn = line(0);
    EXPECT_TRUE(std::equal(GetParam().expected.begin(), GetParam().expected.end(), drawn.begin()));
}

// With 0xF1, code 0x41 draws glyph 0x141, whose pattern 0x0F gives four background pixels and then
// four foreground ones. With 0x71 it draws 0xF0 from the first bank, the other way round.
INSTANTIATE_TEST_SUITE_P(
    Attributes, DisplayCellTest,
    ::testing::Values(
        CellCase{"WhiteOnBlueFromFirstBank", 0x71, {white, white, white, white, blue, blue, blue, blue}},
        CellCase{"SecondBankWhenBit7Set", 0xF1, {blue, blue, blue, blue, white, white, white, white}},
        CellCase{"UnusedBit3IgnoredBlackOnBlack", 0x08,
                 {black, black, black, black, black, black, black, black}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, PaletteGivesEachColourNumberItsColour) {
    const std::array<uint32_t, 8> expected = {0x000000, 0x0000FF, 0xFF0000, 0xFF00FF,
                                              0x00FF00, 0x00FFFF, 0xFFFF00, 0xFFFFFF};
    // Just the leftmost pixel of the glyph line is set, so a cell's first pixel shows its
    // foreground and the second its background.
    write_font_with({{0x01 * 8, 0x80}});
    start_display();
    for (int number = 0; number < 8; ++number) {
        text_vram[number] = 0x01;
        // Pairs each colour with its complement: number 2 gives 0x25, red at x = 16 and cyan at x
        // = 17. The foreground stays below 8, so bit 7 is clear and the first bank is used.
        color_vram[number] = static_cast<uint8_t>(number << 4 | (7 - number));
    }
    display->render_line(0);
    for (int number = 0; number < 8; ++number) {
        SCOPED_TRACE(number);
        EXPECT_EQ(pixel(number * 8, 0), expected[number]);       // foreground
        EXPECT_EQ(pixel(number * 8 + 1, 0), expected[7 - number]);  // background
    }
}

TEST_F(DisplayTest, DisplayLinesAreStoredBottomUp) {
    write_font_with({});
    start_display();
    color_vram[0] = 0x01;         // row 0: blue background
    color_vram[24 * 40] = 0x02;   // row 24: red background
    display->render_all();
    EXPECT_EQ(display->pixels()[199 * 320], blue);  // line 0 is the last memory row
    EXPECT_EQ(display->pixels()[0], 0xFF0000u);     // line 199 is the first
    EXPECT_EQ(display->line_pixels(0), display->pixels() + 199 * 320);
}

TEST_F(DisplayTest, LineThirteenIsGlyphLineFiveOfTextRowOne) {
    // Only glyph 1's line 5 has a pixel; row 1 is all glyph 1, row 0 too so a wrong row shows.
    write_font_with({{1 * 8 + 5, 0x80}});
    start_display();
    std::fill_n(text_vram.begin(), 80, 0x01);
    std::fill_n(color_vram.begin(), 40, 0x00);
    std::fill_n(color_vram.begin() + 40, 40, 0x70);
    display->render_line(13);
    display->render_line(12);
    for (int x = 0; x < 320; ++x) {
        EXPECT_EQ(pixel(x, 13), x % 8 == 0 ? white : black) << x;
        EXPECT_EQ(pixel(x, 12), black) << x;
    }
}

TEST_F(DisplayTest, WithoutFontEveryCellIsItsBackgroundColour) {
    start_display();
    for (int cell = 0; cell < 1000; ++cell) {
        text_vram[cell] = static_cast<uint8_t>(cell);
        // The foreground is white, so a stray glyph bit would stand out in the cells whose
        // background is another colour.
        color_vram[cell] = static_cast<uint8_t>(0x70 | (cell % 8));
    }
    display->render_all();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            int cell = (y / 8) * 40 + x / 8;
            // A fatal check ends the test at the first wrong pixel instead of reporting up to
            // 64000 of them.
            ASSERT_EQ(pixel(x, y), display->palette[cell % 8]) << x << "," << y;
        }
    }
}

TEST_F(DisplayTest, LaterFontLoadsReplaceOnlyWhatTheFileHolds) {
    write_font(std::vector<uint8_t>(4096, 0xAA));
    start_display();
    write_font(std::vector<uint8_t>(8, 0x0F));  // short: only glyph 0
    display->initialize();
    EXPECT_EQ(display->font_rom[0], 0x0F);
    EXPECT_EQ(display->font_rom[7], 0x0F);
    EXPECT_EQ(display->font_rom[8], 0xAA);
    EXPECT_EQ(display->font_rom[4095], 0xAA);

    std::filesystem::remove(directory.path / "FONT.ROM");  // missing: nothing changes
    display->initialize();
    EXPECT_EQ(display->font_rom[0], 0x0F);
    EXPECT_EQ(display->font_rom[8], 0xAA);

    std::vector<uint8_t> oversized(5000, 0x55);
    write_font(oversized);  // longer than the generator: the first 4096 bytes count
    display->initialize();
    EXPECT_EQ(display->font_rom[0], 0x55);
    EXPECT_EQ(display->font_rom[4095], 0x55);
    EXPECT_EQ(display->file_path, directory.file("FONT.ROM"));
}

TEST_F(DisplayTest, InitializeAndResetClearThePictureToBlack) {
    start_display();
    std::fill_n(color_vram.begin(), 1000, 0x07);
    auto all_black = [&] {
        return std::all_of(display->pixels(), display->pixels() + 320 * 200,
                           [](uint32_t p) { return p == black; });
    };
    display->render_all();
    // Makes sure there is something to clear; otherwise the checks that follow would pass on a
    // picture that was black from the start.
    ASSERT_FALSE(all_black());
    display->initialize();
    EXPECT_TRUE(all_black());
    display->render_all();
    display->reset();
    EXPECT_TRUE(all_black());
}

TEST_F(DisplayTest, IgnoresDrawingWithoutVideoRamOrOutsideTheScreen) {
    start_display();
    // A white background makes any accepted drawing visible, as the picture is still black from
    // initialize. Lines -1 and 200 are the nearest ones outside 0 to 199.
    std::fill_n(color_vram.begin(), 1000, 0x07);
    display->render_line(-1);
    display->render_line(200);
    // One missing link is enough to stop drawing; the colour link stays set.
    display->text_vram_link = nullptr;
    display->render_all();
    EXPECT_TRUE(std::all_of(display->pixels(), display->pixels() + 320 * 200,
                            [](uint32_t p) { return p == black; }));
}

}  // namespace
