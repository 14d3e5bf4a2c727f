// The machine started on the built-in files: the banner and the prompt, as text and as a
// picture, with and without --dir; and the notice when a file is missing.

#include "monitor_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/png_picture.h"

namespace monitor_test {
namespace {

const std::string boot_screen = "** PELLANVORTIX MONITOR **\n*\n";

TEST_F(MonitorTest, BootsToTheBannerAndThePrompt) {
    MonitorRun run = this->run(60, KeyScript());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ASSERT_EQ(run.screen.codes.size(), 25u);
    EXPECT_EQ(run.screen.all(), boot_screen);
    EXPECT_EQ(run.err, "");
}

// The screenshot is the expected display codes drawn with the built-in glyphs in white on
// blue; the cursor cell shows its glyph or, while the cursor blinks on, the inverse.
TEST_F(MonitorTest, ScreenshotShowsTheBannerInWhiteOnBlue) {
    MonitorRun run = this->run(60, KeyScript(), {"--screenshot", directory.file("boot.png")});
    ASSERT_EQ(run.exit_code, 0) << run.err;
    Picture picture = read_png(directory.file("boot.png"));
    ASSERT_EQ(picture.width, 320u);
    ASSERT_EQ(picture.height, 200u);
    const std::vector<uint8_t> font = read_file(BUILTIN_FONT);
    ASSERT_EQ(font.size(), 4096u);

    constexpr uint32_t white = 0xFFFFFF, blue = 0x0000FF;
    const uint32_t cursor_row = 1, cursor_column = 1;
    int wrong = 0;
    for (uint32_t row = 0; row < 25; ++row) {
        for (uint32_t column = 0; column < 40; ++column) {
            const uint8_t code = run.screen.codes[row][column];
            const bool cursor = row == cursor_row && column == cursor_column;
            bool as_glyph = true, as_inverse = cursor;
            for (uint32_t y = 0; y < 8; ++y) {
                for (uint32_t x = 0; x < 8; ++x) {
                    const bool lit = (font[code * 8u + y] >> (7 - x)) & 1;
                    const uint32_t pixel = picture.at(column * 8 + x, row * 8 + y);
                    as_glyph &= pixel == (lit ? white : blue);
                    as_inverse &= pixel == (lit ? blue : white);
                }
            }
            if (!as_glyph && !as_inverse) {
                ADD_FAILURE() << "cell " << column << "," << row << " does not show display code " << hex_byte(code);
                if (++wrong == 5) return;
            }
        }
    }
}

// Beside the programs the build has placed the same files: the runner finds them with no
// --dir (unless the user has put dumps of their own there).
TEST_F(MonitorTest, RunnerFindsTheBuiltInFilesBesideItselfWithoutDir) {
    const std::string beside = std::filesystem::path(RUNNER_PATH).parent_path().string() + "/";
    if (read_file(beside + "IPL.ROM") != read_file(BUILTIN_IPL) ||
        read_file(beside + "FONT.ROM") != read_file(BUILTIN_FONT)) {
        GTEST_SKIP() << "the files beside the runner are the user's own";
    }
    ProgramRun ran = run_program(RUNNER_PATH, {"--frames", "60", "--text"}, directory.file("out.txt"),
                                 directory.file("err.txt"));
    ASSERT_EQ(ran.exit_code, 0) << ran.err;
    EXPECT_EQ(parse_screen(ran.out).all(), boot_screen);
    EXPECT_EQ(ran.err, "");
}

struct MissingCase {
    const char* name;
    bool with_monitor;
    bool with_font;
    std::vector<std::string> notices;  // what each line of standard error starts with
    friend void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }
};

class MissingRomTest : public MonitorTest, public ::testing::WithParamInterface<MissingCase> {};

// Each missing file is named in a line of its own, with the folder it was looked for in.
TEST_P(MissingRomTest, RunnerSaysWhichFileIsMissingFromWhichFolder) {
    if (!GetParam().with_monitor) std::filesystem::remove(directory.file("IPL.ROM"));
    if (!GetParam().with_font) std::filesystem::remove(directory.file("FONT.ROM"));
    MonitorRun run = this->run(2, KeyScript());
    ASSERT_EQ(run.exit_code, 0) << run.err;
    std::vector<std::string> lines;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), GetParam().notices.size()) << run.err;
    const std::string folder = directory.path.string() + "/";
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("pellanvortix-run: no " + GetParam().notices[i] + " in " + folder + ": ", 0), 0u)
            << lines[i];
    }
}

INSTANTIATE_TEST_SUITE_P(Files, MissingRomTest,
                         ::testing::Values(MissingCase{"Both", false, false, {"IPL.ROM", "FONT.ROM"}},
                                           MissingCase{"MonitorOnly", false, true, {"IPL.ROM"}},
                                           MissingCase{"FontOnly", true, false, {"FONT.ROM"}},
                                           MissingCase{"NoneMissing", true, true, {}}),
                         CaseName());

}  // namespace
}  // namespace monitor_test
