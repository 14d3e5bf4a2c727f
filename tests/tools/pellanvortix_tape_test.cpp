// pellanvortix-tape's commands as a user runs them: what info lists, conversions both ways,
// the refusals with their messages and exit codes, and that neither its input nor an output
// that is there already is ever lost.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <ostream>

#include "tape/signal/tape_signal_encoder.h"
#include "tests/support/case_name.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"
#include "tests/tape/signal/played_recording.h"

namespace {

using namespace tape_test;

class TapeTool : public ::testing::Test {
protected:
    ProgramRun run(const std::vector<std::string>& arguments) {
        return run_program(TAPE_TOOL, arguments, directory.file("stdout"), directory.file("stderr"));
    }
    std::string path(const std::string& name) const { return directory.file(name); }
    void write_wav(const std::string& name, const std::vector<TapeRecord>& records) {
        std::FILE* file = std::fopen(path(name).c_str(), "wb");
        ASSERT_TRUE(tape_signal::write_tape_wav(file, records));
        ASSERT_EQ(std::fclose(file), 0);
    }
    // Files in the directory besides the run's own output.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(directory.path)) {
            const std::string name = entry.path().filename().string();
            if (name != "stdout" && name != "stderr") names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TemporaryDirectory directory;
};

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", value);
    return text;
}

uint64_t microseconds_before(const Pulses& pulses, size_t index) {
    uint64_t us = 0;
    for (size_t i = 0; i < index; ++i) us += pulses[i] ? 958 : 504;
    return us;
}

// The start of a pulse in a recording the encoder made, after its half second of silence.
std::string time_of_pulse(const Pulses& pulses, size_t index) {
    return seconds(0.5 + static_cast<double>(microseconds_before(pulses, index)) / 1e6);
}

// The length of such a recording: the silences, and the signal to its nearest sample.
std::string recording_length(const Pulses& pulses, uint64_t rate = 48'000) {
    const uint64_t signal_samples = (2 * microseconds_before(pulses, pulses.size()) * rate + 1'000'000) / 2'000'000;
    return seconds(static_cast<double>(rate / 2 * 2 + signal_samples) / static_cast<double>(rate));
}

TEST_F(TapeTool, InfoListsTheRecordsOfAnImage) {
    TapeRecord patched = program({'P', 'A', 'T', 'C', 'H', 'E', 'D'}, pattern(8), 0x05, 0xC000, 0xC004);
    std::copy_n("PAT:\x01\xC0\x01\x99\xFF\xFF", 10, patched.header->begin() + 0x40);
    const std::vector<TapeRecord> records{program(std::vector<uint8_t>{'A', '"', 'B', '\\', 'c', 0x01, 0xFF}, pattern(300)), patched,
                                          data_only(pattern(7))};
    directory.write("tape.MZF", mzt_image(records));

    const ProgramRun info = run({"info", path("tape.MZF")});
    EXPECT_EQ(info.exit_code, 0);
    EXPECT_EQ(info.err, "");
    EXPECT_EQ(info.out, path("tape.MZF") + ": MZT image\n" +
                            "record 1: \"A\\x22B\\x5Cc\\x01\\xFF\" attribute 01, 300 bytes, load 1200, exec 1200\n"
                            "record 2: \"PATCHED\" attribute 05, 8 bytes, load C000, exec C004, patch list\n"
                            "record 3: data block without a header, 7 bytes\n"
                            "3 records\n");
}

TEST_F(TapeTool, InfoListsARecordingsBlocksAndADataBlockWithoutAHeader) {
    const std::vector<TapeRecord> records{program("FIRST", pattern(40)), data_only(pattern(9))};
    write_wav("tape.wav", records);
    const Pulses pulses = tape_pulses(records);
    const size_t header_mark = 22'000;
    const size_t data_mark = block_pulses(128, true) + 11'000;
    const size_t stage_mark = block_pulses(128, true) + block_pulses(40, false) + 11'000;

    const ProgramRun info = run({"info", path("tape.wav")});
    EXPECT_EQ(info.exit_code, 0);
    EXPECT_EQ(info.err, "");
    EXPECT_EQ(info.out, path("tape.wav") + ": WAV recording, 48,000 Hz, 8-bit mono, " +
                            recording_length(pulses) + "\n" +
                            "record 1: \"FIRST\" attribute 01, 40 bytes, load 1200, exec 1200\n" +
                            "  header block at " + time_of_pulse(pulses, header_mark) +
                            ": copy 1 checksum ok, copy 2 checksum ok\n" +
                            "  data block at " + time_of_pulse(pulses, data_mark) +
                            ": copy 1 checksum ok, copy 2 checksum ok\n" +
                            "record 2: data block without a header, 9 bytes\n" +
                            "  data block at " + time_of_pulse(pulses, stage_mark) +
                            ": copy 1 checksum ok, copy 2 checksum ok\n" +
                            "2 records\n");
}

// Both copies of the data block lose some 20 ms of signal.
void write_damaged_recording(const std::string& path, const std::vector<TapeRecord>& records) {
    std::vector<PlayedPulse> pulses = played(tape_pulses(records));
    const size_t copy_1 = block_pulses(128, true) + first_copy_offset(false);
    const size_t copy_2 = copy_1 + 9 * (records[0].data.size() + 2) + 1 + 256;
    for (size_t from : {copy_1 + 90, copy_2 + 90}) {
        for (size_t i = from; i < from + 30; ++i) pulses[i].lost = true;
    }
    write_played_recording(path, pulses, {});
}

TEST_F(TapeTool, ABlockThatCannotBeReadIsListedWithWhereAndWhy) {
    const std::vector<TapeRecord> records{program("DAMAGED", pattern(40))};
    write_damaged_recording(path("damaged.wav"), records);
    const Pulses pulses = tape_pulses(records);
    const size_t copy_1 = block_pulses(128, true) + first_copy_offset(false);
    const size_t copy_2 = copy_1 + 9 * 42 + 1 + 256;

    const ProgramRun info = run({"info", path("damaged.wav")});
    EXPECT_EQ(info.exit_code, 1);
    const std::string data_line = "  data block at " + time_of_pulse(pulses, block_pulses(128, true) + 11'000) +
                                  ": copy 1 the signal breaks off at " + time_of_pulse(pulses, copy_1 + 90) +
                                  ", copy 2 the signal breaks off at " + time_of_pulse(pulses, copy_2 + 90) +
                                  "; cannot be read\n";
    EXPECT_NE(info.out.find(data_line), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("\n1 record, 1 block unreadable\n"), std::string::npos) << info.out;
    EXPECT_EQ(info.err, "pellanvortix-tape: " + path("damaged.wav") + ": 1 block cannot be read\n");

    directory.write("kept.mzt", std::string("a file of the user's"));
    const ProgramRun convert = run({"convert", path("damaged.wav"), path("kept.mzt")});
    EXPECT_EQ(convert.exit_code, 1);
    EXPECT_EQ(convert.out, "");
    EXPECT_EQ(convert.err.rfind("pellanvortix-tape: " + path("damaged.wav") + ": the data block at ", 0), 0u) << convert.err;
    EXPECT_NE(convert.err.find(" cannot be read: copy 1 the signal breaks off at "), std::string::npos) << convert.err;
    EXPECT_EQ(read_text(path("kept.mzt")), "a file of the user's");
    EXPECT_EQ(files(), (std::vector<std::string>{"damaged.wav", "kept.mzt"}));
}

TEST_F(TapeTool, ConvertsAnImageToARecordingAndBackByteForByte) {
    const std::vector<uint8_t> image =
        mzt_image({program("ONE", pattern(100)), program("TWO", pattern(1)), data_only(pattern(20))});
    directory.write("tape.mzt", image);

    const ProgramRun to_wav = run({"convert", path("tape.mzt"), path("tape.wav")});
    EXPECT_EQ(to_wav.exit_code, 0);
    EXPECT_EQ(to_wav.out, path("tape.wav") + ": 3 records\n");
    EXPECT_EQ(to_wav.err, "");

    const ProgramRun to_mzt = run({"convert", path("tape.wav"), path("back.MZT")});
    EXPECT_EQ(to_mzt.exit_code, 0);
    EXPECT_EQ(to_mzt.out, "record 3 is a data block without a header: kept under a header made up for it (\"DATA BLOCK "
                          "ONLY\")\n" + path("back.MZT") + ": 3 records\n");
    EXPECT_TRUE(directory.read("back.MZT") == image);
    EXPECT_EQ(files(), (std::vector<std::string>{"back.MZT", "tape.mzt", "tape.wav"}));
}

TEST_F(TapeTool, RecordsAtTheRateAndSampleSizeAsked) {
    const std::vector<TapeRecord> records{program("RATE", pattern(10))};
    directory.write("tape.mzt", mzt_image(records));
    const ProgramRun convert = run({"convert", "--rate", "22050", "--bits", "16", path("tape.mzt"), path("tape.wav")});
    EXPECT_EQ(convert.exit_code, 0);
    const ProgramRun info = run({"info", path("tape.wav")});
    EXPECT_EQ(info.exit_code, 0);
    EXPECT_EQ(info.out.substr(0, info.out.find('\n')).substr(path("tape.wav").size()),
              ": WAV recording, 22,050 Hz, 16-bit mono, " + recording_length(tape_pulses(records), 22'050));
}

TEST_F(TapeTool, PatchListIsAppliedToTheDataRecorded) {
    TapeRecord record = program("PATCHED", std::vector<uint8_t>(4, 0x00));
    std::copy_n("PAT:\x01\x12\x02\xAB\xCD\xFF\xFF", 11, record.header->begin() + 0x40);
    directory.write("tape.mzt", mzt_image({record}));
    EXPECT_EQ(run({"convert", path("tape.mzt"), path("tape.wav")}).out,
              "record 1: its patch list is applied to the data recorded\n" + path("tape.wav") + ": 1 record\n");
    EXPECT_EQ(run({"convert", path("tape.wav"), path("back.mzt")}).exit_code, 0);
    record.data = {0x00, 0xAB, 0xCD, 0x00};
    EXPECT_TRUE(directory.read("back.mzt") == mzt_image({record}));
}

TEST_F(TapeTool, RecordingWithoutATapeSignalIsAClearError) {
    write_played_recording(path("quiet.wav"), {}, {.noise = 0.05, .hum = 0.3});
    const ProgramRun info = run({"info", path("quiet.wav")});
    EXPECT_EQ(info.exit_code, 1);
    EXPECT_EQ(info.err, "pellanvortix-tape: " + path("quiet.wav") + ": no tape signal found\n");
    const ProgramRun convert = run({"convert", path("quiet.wav"), path("out.mzt")});
    EXPECT_EQ(convert.exit_code, 1);
    EXPECT_EQ(convert.err, "pellanvortix-tape: " + path("quiet.wav") + ": no tape signal found\n");
    EXPECT_EQ(files(), std::vector<std::string>{"quiet.wav"});
}

TEST_F(TapeTool, NeverWritesOverItsInput) {
    const std::vector<uint8_t> image = mzt_image({program("MINE", pattern(30))});
    directory.write("tape.mzt", image);
    ASSERT_EQ(run({"convert", path("tape.mzt"), path("tape.wav")}).exit_code, 0);
    const std::vector<uint8_t> recording = directory.read("tape.wav");
    std::filesystem::create_symlink(path("tape.wav"), path("link.wav"));
    std::filesystem::create_hard_link(path("tape.wav"), path("hard.wav"));
    std::filesystem::create_symlink(path("tape.mzt"), path("image.wav"));
    std::filesystem::create_directory(path("sub"));

    for (const auto& [in, out] : std::vector<std::pair<std::string, std::string>>{
             {path("tape.wav"), path("tape.wav")},
             {path("tape.wav"), path("sub") + "/../tape.wav"},
             {path("tape.wav"), path("link.wav")},
             {path("link.wav"), path("hard.wav")},
             {path("tape.mzt"), path("image.wav")}}) {
        const ProgramRun convert = run({"convert", in, out});
        EXPECT_EQ(convert.exit_code, 2) << in << " " << out;
        EXPECT_EQ(convert.err, "pellanvortix-tape: " + out + " is the input itself; it is never overwritten\n");
    }
    EXPECT_TRUE(directory.read("tape.mzt") == image);
    EXPECT_TRUE(directory.read("tape.wav") == recording);
    EXPECT_EQ(files(), (std::vector<std::string>{"hard.wav", "image.wav", "link.wav", "sub", "tape.mzt", "tape.wav"}));
}

struct RefusalCase {
    const char* name;
    std::vector<std::string> arguments;  // "@" stands for the test's directory
    int exit_code;
    std::string message;  // the first line on standard error, without the program's name
    friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class TapeToolRefusal : public TapeTool, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TapeToolRefusal, SaysWhyWithItsExitCode) {
    directory.write("tape.mzt", mzt_image({program("OK", pattern(3))}));
    directory.write("cut.mzt", std::vector<uint8_t>(100, 0));
    directory.write("text.wav", std::string("not a recording\n"));
    std::vector<std::string> arguments;
    const std::string here = directory.path.string();
    const auto placed = [&](std::string text) {
        for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, here);
        return text;
    };
    for (const std::string& argument : GetParam().arguments) arguments.push_back(placed(argument));
    const ProgramRun result = run(arguments);
    EXPECT_EQ(result.exit_code, GetParam().exit_code);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')), "pellanvortix-tape: " + placed(GetParam().message));
    EXPECT_EQ(files(), (std::vector<std::string>{"cut.mzt", "tape.mzt", "text.wav"}));
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, TapeToolRefusal,
    ::testing::Values(
        RefusalCase{"NoCommand", {}, 2, "say info or convert"},
        RefusalCase{"UnknownCommand", {"play", "@/tape.mzt"}, 2, "unknown command 'play'"},
        RefusalCase{"InfoOfTwoTapes", {"info", "@/tape.mzt", "@/tape.mzt"}, 2, "info wants one TAPE"},
        RefusalCase{"InfoOfAnotherKindOfFile", {"info", "@/tape.txt"}, 2,
                    "@/tape.txt: not a tape by its name (.mzt, .mzf or .wav)"},
        RefusalCase{"ConvertWithoutAnOutput", {"convert", "@/tape.mzt"}, 2, "convert wants IN and OUT"},
        RefusalCase{"ConvertToAnotherKindOfFile", {"convert", "@/tape.mzt", "@/tape.bin"}, 2,
                    "@/tape.bin: not a tape by its name (.mzt, .mzf or .wav)"},
        RefusalCase{"ConvertImageToImage", {"convert", "@/tape.mzt", "@/copy.mzf"}, 2,
                    "both are MZT images: nothing to convert"},
        RefusalCase{"RateOutOfRange", {"convert", "--rate", "8000", "@/tape.mzt", "@/tape.wav"}, 2,
                    "--rate wants 22050 to 96000, got '8000'"},
        RefusalCase{"BitsNeither8Nor16", {"convert", "--bits", "12", "@/tape.mzt", "@/tape.wav"}, 2,
                    "--bits wants 8 or 16, got '12'"},
        RefusalCase{"RateWithoutValue", {"convert", "@/tape.mzt", "@/tape.wav", "--rate"}, 2, "--rate needs a value"},
        RefusalCase{"MissingInput", {"info", "@/none.wav"}, 1, "cannot open @/none.wav: No such file or directory"},
        RefusalCase{"InputIsADirectory", {"convert", "@/", "@/tape.wav"}, 2, "@/: not a tape by its name (.mzt, .mzf or .wav)"},
        RefusalCase{"NoRecordingInTheFile", {"convert", "@/text.wav", "@/out.mzt"}, 1,
                    "@/text.wav is not a WAV file (no RIFF/WAVE header)"},
        RefusalCase{"ImageCutShort", {"info", "@/cut.mzt"}, 1,
                    "@/cut.mzt: the last 100 bytes (from offset 0) are too few for a record's 128-byte header"},
        RefusalCase{"ImageCutShortConverted", {"convert", "@/cut.mzt", "@/out.wav"}, 1,
                    "@/cut.mzt: the last 100 bytes (from offset 0) are too few for a record's 128-byte header"},
        RefusalCase{"OutputInAMissingDirectory", {"convert", "@/tape.mzt", "@/none/tape.wav"}, 1,
                    "no directory @/none for @/none/tape.wav"}),
    CaseName());

TEST_F(TapeTool, HelpAndVersion) {
    const ProgramRun help = run({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.out.rfind("Usage: pellanvortix-tape info TAPE\n", 0), 0u);
    const ProgramRun version = run({"--version"});
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_EQ(version.out.rfind("pellanvortix-tape ", 0), 0u);
}

}  // namespace
