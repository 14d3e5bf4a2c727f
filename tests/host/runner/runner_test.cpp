// pellanvortix-run as a user runs it: small Z80 programs of our own as the monitor ROM, and
// what the runner writes and prints about them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/png_picture.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"

namespace {

using Outcome = ProgramRun;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> words_of(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream stream(text);
    for (std::string word; stream >> word;) words.push_back(word);
    return words;
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(directory.path.empty()); }

    void install_program(const std::string& name) {
        directory.write("IPL.ROM", read_file(std::string(PROGRAM_DIR) + name + ".bin"));
    }

    // Runs the runner on the temporary program directory with the given arguments.
    Outcome run(std::vector<std::string> arguments, bool with_dir = true) const {
        if (with_dir) arguments.insert(arguments.begin(), {"--dir", directory.path.string()});
        return run_program(RUNNER_PATH, arguments, directory.file("stdout.txt"), directory.file("stderr.txt"));
    }

    TemporaryDirectory directory;
};

// --- the screen ---------------------------------------------------------------------------

class RunnerScreenTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        install_program("screen");
        std::vector<uint8_t> font(4096, 0x00);
        const uint8_t diagonal[8] = {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};
        for (int i = 0; i < 8; ++i) {
            font[0x01 * 8 + i] = diagonal[i];
            font[0x02 * 8 + i] = i % 2 == 0 ? 0xFF : 0x00;
            font[0x101 * 8 + i] = 0xF0;
        }
        directory.write("FONT.ROM", font);
    }
};

constexpr uint32_t blue = 0x0000FF, red = 0xFF0000, magenta = 0xFF00FF, green = 0x00FF00, white = 0xFFFFFF;

TEST_F(RunnerScreenTest, ScreenshotShowsTheCharactersTopRowFirst) {
    Outcome outcome = run({"--frames", "5", "--screenshot", directory.file("shot.png")});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;

    Picture picture = read_png(directory.file("shot.png"));
    ASSERT_EQ(picture.width, 320u);
    ASSERT_EQ(picture.height, 200u);
    struct Pixel {
        int x, y;
        uint32_t colour;
    };
    for (Pixel p : {Pixel{0, 0, white}, Pixel{1, 0, blue}, Pixel{7, 7, white}, Pixel{6, 7, blue},  // diagonal
                    Pixel{8, 8, red}, Pixel{15, 8, red}, Pixel{8, 9, green},                        // stripes
                    Pixel{312, 199, green}, Pixel{315, 192, green}, Pixel{316, 192, magenta},       // upper bank
                    Pixel{100, 100, blue}}) {
        EXPECT_EQ(picture.at(p.x, p.y), p.colour) << "at " << p.x << "," << p.y;
    }
}

TEST_F(RunnerScreenTest, TextPrintsTheDisplayCodesOfTheWholeScreen) {
    Outcome outcome = run({"--frames", "2", "--text"});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;

    std::vector<std::string> lines = lines_of(outcome.out);
    ASSERT_EQ(lines.size(), 25u);
    for (const std::string& line : lines) EXPECT_EQ(line.size(), 40u * 3 - 1);
    EXPECT_EQ(lines[0].substr(0, 6), "01 00 ");
    EXPECT_EQ(lines[1].substr(0, 6), "00 02 ");
    EXPECT_EQ(lines[24].substr(lines[24].size() - 6), " 00 01");
}

TEST_F(RunnerScreenTest, DumpReadsVideoRamAndShowsTheMappedIoAreaAsFF) {
    Outcome outcome = run({"--frames", "2", "--dump", "D000:2", "--dump", "0xE000:9", "--dump",
                           "D7FF:2:" + directory.file("colour.bin")});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;

    EXPECT_EQ(outcome.out, "01 00\nFF FF FF FF FF FF FF FF FF\n");
    EXPECT_EQ(directory.read("colour.bin"), (std::vector<uint8_t>{0x00, 0x71}));
}

TEST_F(RunnerScreenTest, DumpLinesHoldSixteenBytesAndWrapAtTheTopOfMemory) {
    Outcome outcome = run({"--frames", "1", "--dump", "FFF0:12"});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;

    std::vector<std::string> lines = lines_of(outcome.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
    EXPECT_EQ(lines[1], "F3 3E");  // 0000 onwards: the program, DI; LD A,...
}

// --- the keyboard --------------------------------------------------------------------------

// The scanner keeps, per row, the AND of all its readings at 2000 and the latest at 2010.
struct KeyRows {
    std::vector<uint8_t> seen;
    std::vector<uint8_t> now;
};

class RunnerKeyboardTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        install_program("keyscan");
    }

    KeyRows scan(std::vector<std::string> arguments) {
        arguments.insert(arguments.end(), {"--dump", "2000:1A:" + directory.file("rows.bin")});
        Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
        std::vector<uint8_t> bytes = directory.read("rows.bin");
        if (bytes.size() != 0x1A) return {};
        return {{bytes.begin(), bytes.begin() + 10}, {bytes.begin() + 16, bytes.end()}};
    }
};

std::vector<uint8_t> rows_with(std::initializer_list<std::pair<int, uint8_t>> rows) {
    std::vector<uint8_t> bits(10, 0xFF);
    for (auto [row, value] : rows) bits[static_cast<size_t>(row)] = value;
    return bits;
}

TEST_F(RunnerKeyboardTest, TypedTextPressesEachKeyAndReleasesIt) {
    KeyRows rows = scan({"--frames", "40", "--type", "a1 \\n", "--type-at", "10"});
    // A: row 4 bit 7; 1: row 5 bit 7; blank: row 6 bit 4; Return: row 0 bit 0.
    EXPECT_EQ(rows.seen, rows_with({{0, 0xFE}, {4, 0x7F}, {5, 0x7F}, {6, 0xEF}}));
    EXPECT_EQ(rows.now, rows_with({}));
}

// Each typed character is the US host key that bears it, and then goes through the key rules:
// the built-in ones turn minus into the blank key and backslash into the '=' key.
TEST_F(RunnerKeyboardTest, TypedCharactersAreHostKeysUnderTheKeyRules) {
    EXPECT_EQ(scan({"--frames", "20", "--type", "-", "--type-at", "10"}).seen,
              scan({"--frames", "20", "--type", " ", "--type-at", "10"}).seen);
    EXPECT_EQ(scan({"--frames", "20", "--type", "\\", "--type-at", "10"}).seen,
              scan({"--frames", "20", "--type", "=", "--type-at", "10"}).seen);
    // The help says so, whatever its line breaks.
    std::string help;
    for (const std::string& word : words_of(run({"--help"}, false).out)) help += word + ' ';
    EXPECT_NE(help.find("'-' types the same machine key as a blank and '\\' the same as '='"), std::string::npos)
        << help;
}

TEST_F(RunnerKeyboardTest, TypingStartsAtItsFrame) {
    KeyRows rows = scan({"--frames", "60", "--type", "q"});
    EXPECT_EQ(rows.seen, rows_with({}));
    rows = scan({"--frames", "61", "--type", "q"});
    EXPECT_EQ(rows.seen, rows_with({{2, 0x7F}}));
    EXPECT_EQ(rows.now, rows_with({{2, 0x7F}}));  // still held at the end
}

struct KeyFileCase {
    const char* name;
    std::string events;
    std::vector<uint8_t> now;
    std::string key_assign = "";  // the program directory's ka.txt, if any
    friend void PrintTo(const KeyFileCase& c, std::ostream* os) { *os << c.name; }
};

// A key-assign file whose matrix has only A (row 4 bit 7) and 1 (row 5 bit 7), and under
// whose symbol shift A gives 1 alone.
std::string a_gives_1_under_shift() {
    std::string file = "00000000413100000000\r\n";
    for (int record = 2; record <= 8; ++record) file += std::string(20, '0') + "\r\n";
    return file + "41=K31" + std::string(14, ' ') + "\r\n" + std::string(20, '-') + "\r\n";
}

class RunnerKeyFileTest : public RunnerKeyboardTest, public ::testing::WithParamInterface<KeyFileCase> {};

TEST_P(RunnerKeyFileTest, DeliversTheEventsBeforeTheirFrames) {
    if (!GetParam().key_assign.empty()) directory.write("ka.txt", GetParam().key_assign);
    directory.write("keys.txt", GetParam().events);
    KeyRows rows = scan({"--frames", "20", "--keys", directory.file("keys.txt")});
    EXPECT_EQ(rows.now, GetParam().now);
}

INSTANTIATE_TEST_SUITE_P(
    Events, RunnerKeyFileTest,
    ::testing::Values(
        KeyFileCase{"PlainKey", "5 down 41\n", rows_with({{4, 0x7F}})},
        KeyFileCase{"ReleasedAgain", "5 down 0x41\r\n\n12 up 41\n", rows_with({})},
        // The right Shift key presses the machine's shift with the key.
        KeyFileCase{"RightShift", "3 down A1\n5 down 41\n", rows_with({{4, 0x7F}, {8, 0xFE}})},
        // The left Shift key is the symbol shift: Q under it gives the 1 key alone.
        KeyFileCase{"LeftShift", "3 down 10\n5 down 51\n", rows_with({{5, 0x7F}})},
        // An event for the last frame still counts; one past the end never arrives.
        KeyFileCase{"LastFrameOnly", "19 down 42\n20 down 43\n", rows_with({{4, 0xBF}})},
        // A key-up releases what its key-down pressed, whatever the shift keys did meanwhile,
        // and a key stays down while another held key pressed it too.
        KeyFileCase{"ShiftPressedWhileALetterIsHeld", "3 down 41\n5 down 10\n7 up 41\n9 up 10\n", rows_with({})},
        KeyFileCase{"RightShiftHandedOverToLeftShift", "3 down A1\n5 down 41\n7 up A1\n8 down 10\n10 up 41\n12 up 10\n",
                    rows_with({})},
        KeyFileCase{"RolloverKeepsTheDigit", "3 down 41\n5 down 31\n7 up 41\n", rows_with({{5, 0x7F}})},
        KeyFileCase{"AAndQShareTheSymbolCode", "3 down 10\n4 down 41\n5 down 51\n7 up 41\n", rows_with({{5, 0x7F}})},
        KeyFileCase{"KeyAssignRules", "3 down 41\n5 down 10\n7 up 41\n9 up 10\n", rows_with({}),
                    a_gives_1_under_shift()}),
    CaseName());

// --- the sound -----------------------------------------------------------------------------

struct Wav {
    uint32_t sample_rate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;
    std::vector<int16_t> samples;
};

uint32_t little(const std::vector<uint8_t>& b, size_t at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | b[at + static_cast<size_t>(i)];
    return value;
}

Wav read_wav(const std::vector<uint8_t>& b) {
    Wav wav;
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt " || little(b, 4, 4) != b.size() - 8 ||
        little(b, 20, 2) != 1 || std::string(b.begin() + 36, b.begin() + 40) != "data" ||
        little(b, 40, 4) != b.size() - 44) {
        return wav;
    }
    wav.channels = static_cast<uint16_t>(little(b, 22, 2));
    wav.sample_rate = little(b, 24, 4);
    wav.bits = static_cast<uint16_t>(little(b, 34, 2));
    for (size_t at = 44; at + 1 < b.size(); at += 2) wav.samples.push_back(static_cast<int16_t>(little(b, at, 2)));
    return wav;
}

// Counts sign changes between non-silent samples.
double tone_frequency(const std::vector<int16_t>& samples, uint32_t sample_rate) {
    std::vector<size_t> crossings;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i] != 0 && samples[i - 1] != 0 && (samples[i] > 0) != (samples[i - 1] > 0)) crossings.push_back(i);
    }
    if (crossings.size() < 3) return 0;
    double periods = static_cast<double>(crossings.size() - 1) / 2;
    return periods * sample_rate / static_cast<double>(crossings.back() - crossings.front());
}

TEST_F(RunnerTest, AudioRecordsTheToneAtTheCountersPitch) {
    install_program("tone");
    Outcome outcome = run({"--frames", "120", "--audio", directory.file("tone.wav")});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;

    Wav wav = read_wav(directory.read("tone.wav"));
    EXPECT_EQ(wav.sample_rate, 48000u);
    EXPECT_EQ(wav.channels, 1);
    EXPECT_EQ(wav.bits, 16);
    // 120 frames are about two seconds of emulated time.
    EXPECT_NEAR(static_cast<double>(wav.samples.size()), 2.0 * 48000, 0.02 * 48000);
    double expected = 894886.25 / 1000;
    EXPECT_NEAR(tone_frequency(wav.samples, wav.sample_rate), expected, expected * 0.005);
}

TEST_F(RunnerTest, AudioOfASilentMachineIsSilence) {
    install_program("screen");
    Outcome outcome = run({"--frames", "30", "--audio", directory.file("quiet.wav")});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    Wav wav = read_wav(directory.read("quiet.wav"));
    EXPECT_GT(wav.samples.size(), 20000u);
    for (int16_t s : wav.samples) ASSERT_EQ(s, 0);
}

// --- the run itself ------------------------------------------------------------------------

TEST_F(RunnerTest, SettingsAreReadFromTheDirectoryAndWrittenBack) {
    install_program("screen");
    directory.write("ss.txt", std::string("1"));
    Outcome outcome = run({"--frames", "60", "--report"});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;

    std::vector<uint8_t> written = directory.read("ss.txt");
    EXPECT_EQ(std::string(written.begin(), written.end()), "10005\r\n");
    // 60 frames of 33,536 cycles at 2 MHz are 1.006 s.
    auto at = outcome.out.find("frames 60, emulated ");
    ASSERT_NE(at, std::string::npos) << outcome.out;
    EXPECT_NEAR(std::stod(outcome.out.substr(at + 20)), 1.006, 0.01);
}

TEST_F(RunnerTest, RealtimeRunTakesAboutTheFramesDuration) {
    install_program("screen");
    Outcome outcome = run({"--frames", "30", "--realtime", "--report"});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    auto at = outcome.out.find("wall ");
    ASSERT_NE(at, std::string::npos) << outcome.out;
    double wall = std::stod(outcome.out.substr(at + 5));
    EXPECT_GT(wall, 0.45);  // 30 frames of the 133 ms per 8 pattern: 0.5 s
    EXPECT_LT(wall, 2.0);
    EXPECT_NE(outcome.out.find("frames 30,"), std::string::npos);
}

TEST_F(RunnerTest, MessageBoxesAreEchoedAndTheRunGoesOn) {
    install_program("screen");
    directory.write("ka.txt", std::string("not a key-assign file"));
    Outcome outcome = run({"--frames", "3", "--text"});
    EXPECT_EQ(outcome.exit_code, 0);
    const std::vector<std::string> errors = lines_of(outcome.err);
    EXPECT_NE(std::find(errors.begin(), errors.end(), "[ERROR] Line 1 is too long in ka.txt"), errors.end())
        << outcome.err;
    EXPECT_EQ(lines_of(outcome.out).size(), 25u);
}

TEST_F(RunnerTest, HelpListsEveryOption) {
    Outcome outcome = run({"--help"}, false);
    EXPECT_EQ(outcome.exit_code, 0);
    for (const char* option : {"--dir", "--frames", "--type", "--type-at", "--keys", "--load", "--save",
                               "--screenshot", "--text", "--dump", "--audio", "--realtime", "--report", "--help"}) {
        EXPECT_NE(outcome.out.find(std::string("  ") + option + " "), std::string::npos) << option;
    }
}

struct BadCommandCase {
    const char* name;
    std::vector<std::string> arguments;
    friend void PrintTo(const BadCommandCase& c, std::ostream* os) { *os << c.name; }
};

class RunnerBadCommandTest : public RunnerTest, public ::testing::WithParamInterface<BadCommandCase> {};

TEST_P(RunnerBadCommandTest, RefusesWithOneLineAndExitCode2) {
    directory.write("keys.txt", std::string("1 down 41\n2 sideways 41\n"));
    std::vector<std::string> arguments;
    for (std::string argument : GetParam().arguments) {
        if (argument.rfind("@", 0) == 0) argument = directory.file(argument.substr(1));
        arguments.push_back(argument);
    }
    directory.write("shot.png", std::string("precious"));

    Outcome outcome = run(arguments);

    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_EQ(lines_of(outcome.err).size(), 1u) << outcome.err;
    EXPECT_EQ(outcome.err.rfind("pellanvortix-run: ", 0), 0u) << outcome.err;
    EXPECT_TRUE(outcome.out.empty());
    EXPECT_FALSE(directory.exists("ss.txt"));  // the machine never started
    EXPECT_EQ(directory.read("shot.png"), (std::vector<uint8_t>{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RunnerBadCommandTest,
    ::testing::Values(BadCommandCase{"UnknownOption", {"--fast"}},
                      BadCommandCase{"MissingValue", {"--screenshot", "@shot.png", "--frames"}},
                      BadCommandCase{"NotANumber", {"--frames", "ten"}},
                      BadCommandCase{"NegativeNumber", {"--type-at", "-1"}},
                      BadCommandCase{"DumpWithoutLength", {"--dump", "D000"}},
                      BadCommandCase{"DumpAddressTooBig", {"--dump", "10000:1"}},
                      BadCommandCase{"DumpLengthZero", {"--dump", "0:0"}},
                      BadCommandCase{"UntypableCharacter", {"--screenshot", "@shot.png", "--type", "a~"}},
                      BadCommandCase{"MissingKeyFile", {"--keys", "@no-such-file"}},
                      BadCommandCase{"BadKeyFileLine", {"--keys", "@keys.txt"}},
                      BadCommandCase{"KeyFileIsADirectory", {"--keys", "@"}},
                      BadCommandCase{"MissingTape", {"--load", "@no-such-tape.mzt"}},
                      BadCommandCase{"TapeIsADirectory", {"--load", "@"}},
                      BadCommandCase{"MissingProgramDirectory", {"--dir", "@no-such-dir"}},
                      BadCommandCase{"ScreenshotIntoMissingDirectory", {"--screenshot", "@no-such-dir/shot.png"}},
                      BadCommandCase{"AudioOverADirectory", {"--audio", "@"}}),
    CaseName());

TEST_F(RunnerTest, AnOutputThatCannotBeWrittenIsReportedWithExitCode1) {
    install_program("screen");
    Outcome outcome = run({"--frames", "1", "--dump", "0:10:/dev/full", "--text"});
    EXPECT_EQ(outcome.exit_code, 1);
    EXPECT_NE(outcome.err.find("/dev/full"), std::string::npos) << outcome.err;
    EXPECT_EQ(lines_of(outcome.out).size(), 25u);  // the other outputs are still given
}

TEST_F(RunnerTest, AReplacedOutputFileKeepsNoTemporaryBesideIt) {
    install_program("screen");
    directory.write("shot.png", std::string("old"));
    Outcome outcome = run({"--frames", "1", "--screenshot", directory.file("shot.png")});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    EXPECT_EQ(read_png(directory.file("shot.png")).width, 320u);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(directory.path)) {
        files += entry.path().filename().string().rfind("shot.png", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(files, 1u);
}

}  // namespace
