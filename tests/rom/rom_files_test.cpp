// The notice about missing ROM files, and the build step that places the built-in ones
// beside the programs without ever overwriting a user's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "host/rom_files.h"
#include "tests/support/case_name.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"

namespace {

struct NoticeCase {
    const char* name;
    std::vector<std::string> present;  // files made in the folder
    std::string notice;                // with FOLDER for the folder
    friend void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.name; }
};

class MissingRomNoticeTest : public ::testing::TestWithParam<NoticeCase> {
protected:
    TemporaryDirectory directory;
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

struct Notice {
    std::string text;
    int missing = 0;  // as report_missing_rom_files answers
};

Notice notice_for(const std::vector<std::string>& folders) {
    Notice notice;
    std::FILE* out = std::tmpfile();
    if (!out) return notice;
    notice.missing = report_missing_rom_files(out, "prog", folders);
    std::rewind(out);
    for (int c; (c = std::fgetc(out)) != EOF;) notice.text += static_cast<char>(c);
    std::fclose(out);
    return notice;
}

TEST_P(MissingRomNoticeTest, SaysOneLineForEachMissingFile) {
    for (const std::string& name : GetParam().present) {
        if (name.back() == '/') {
            std::filesystem::create_directory(directory.file(name));
        } else {
            directory.write(name, std::vector<uint8_t>(16, 0xC9));
        }
    }
    const std::string folder = directory.path.string() + "/";
    const Notice notice = notice_for({folder});
    EXPECT_EQ(notice.text, replaced(GetParam().notice, "FOLDER", folder));
    EXPECT_EQ(notice.missing, static_cast<int>(std::count(notice.text.begin(), notice.text.end(), '\n')));
}

const std::string no_monitor = "prog: no IPL.ROM in FOLDER: the monitor ROM reads as FF and the screen stays dead\n";
const std::string no_font = "prog: no FONT.ROM in FOLDER: every character shows as a block of its background colour\n";

INSTANTIATE_TEST_SUITE_P(
    Folders, MissingRomNoticeTest,
    ::testing::Values(NoticeCase{"BothPresent", {"IPL.ROM", "FONT.ROM"}, ""},
                      NoticeCase{"BothMissing", {}, no_monitor + no_font},
                      NoticeCase{"MonitorMissing", {"FONT.ROM"}, no_monitor},
                      NoticeCase{"FontMissing", {"IPL.ROM"}, no_font},
                      // A folder of that name is no file to read.
                      NoticeCase{"MonitorIsAFolder", {"IPL.ROM/", "FONT.ROM"}, no_monitor},
                      // Names are exact: a lower-case file is another file.
                      NoticeCase{"LowerCaseNames", {"ipl.rom", "font.rom"}, no_monitor + no_font}),
    CaseName());

// Looked for in several folders, each file is found in any of them, and a missing one is said
// with every folder looked in, in order.
TEST(MissingRomNotice, NamesEveryFolderLookedIn) {
    TemporaryDirectory first, second, third;
    second.write("FONT.ROM", std::vector<uint8_t>(16, 0x00));
    const std::vector<std::string> folders{first.path.string() + "/", second.path.string() + "/",
                                           third.path.string() + "/"};
    const Notice notice = notice_for(folders);
    EXPECT_EQ(notice.text, replaced(no_monitor, "FOLDER", folders[0] + ", " + folders[1] + " or " + folders[2]));
    EXPECT_EQ(notice.missing, 1);
}

// --- placing the built-in files -------------------------------------------------------------

struct PlaceCase {
    const char* name;
    std::optional<std::vector<uint8_t>> before;  // the file beside the programs, if any
    bool stamp_of_earlier_build;                 // it carries the stamp of a file the build wrote
    bool replaced;                               // the build's file is there afterwards
    friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }
};

class PlaceBuiltInTest : public ::testing::TestWithParam<PlaceCase> {
protected:
    // Runs the build step for BUILT = built.rom, TARGET = bin/IPL.ROM.
    int place() const {
        ProgramRun ran = run_program(CMAKE_COMMAND,
                                     {"-DBUILT=" + directory.file("built.rom"),
                                      "-DTARGET=" + directory.file("bin/IPL.ROM"), "-P", PLACE_BUILTIN_SCRIPT},
                                     directory.file("out.txt"), directory.file("err.txt"));
        return ran.exit_code;
    }
    TemporaryDirectory directory;
};

TEST_P(PlaceBuiltInTest, ReplacesOnlyWhatTheBuildWrote) {
    const std::vector<uint8_t> built(4096, 0xC3), earlier(4096, 0x00);
    directory.write("built.rom", built);
    std::filesystem::create_directory(directory.file("bin"));
    if (GetParam().before) {
        if (GetParam().stamp_of_earlier_build) {
            // What an earlier build placed: the step writes the file and its stamp.
            directory.write("built.rom", *GetParam().before);
            ASSERT_EQ(place(), 0);
            directory.write("built.rom", built);
        } else {
            directory.write("bin/IPL.ROM", *GetParam().before);
        }
    }
    ASSERT_EQ(place(), 0);
    EXPECT_EQ(directory.read("bin/IPL.ROM"), GetParam().replaced ? built : *GetParam().before);
    EXPECT_EQ(place(), 0);  // a second build changes nothing
    EXPECT_EQ(directory.read("bin/IPL.ROM"), GetParam().replaced ? built : *GetParam().before);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PlaceBuiltInTest,
    ::testing::Values(PlaceCase{"NothingThere", std::nullopt, false, true},
                      PlaceCase{"EarlierBuiltIn", std::vector<uint8_t>(4096, 0x00), true, true},
                      PlaceCase{"UsersOwnDump", std::vector<uint8_t>(4096, 0x3E), false, false},
                      PlaceCase{"UsersShortFile", std::vector<uint8_t>{0x01}, false, false}),
    CaseName());

// The user replaced a file the build had placed: from then on it is theirs.
TEST_F(PlaceBuiltInTest, FileChangedSinceTheBuildWroteItIsKept) {
    directory.write("built.rom", std::vector<uint8_t>(4096, 0xC3));
    std::filesystem::create_directory(directory.file("bin"));
    ASSERT_EQ(place(), 0);
    const std::vector<uint8_t> own(4096, 0x77);
    directory.write("bin/IPL.ROM", own);
    directory.write("built.rom", std::vector<uint8_t>(4096, 0xAA));
    ASSERT_EQ(place(), 0);
    EXPECT_EQ(directory.read("bin/IPL.ROM"), own);
}

}  // namespace
