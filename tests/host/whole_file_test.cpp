#include "host/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/file_faults.h"
#include "tests/support/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

const std::vector<uint8_t> OLD_BYTES{'o', 'l', 'd', 0, 1, 2};
const std::vector<uint8_t> NEW_BYTES(300, 0x5A);

// The names in the folder, to see that no temporary file is left.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

fs::perms permissions_of(const fs::path& path) { return fs::status(path).permissions(); }

// --- reading --------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::function<void(const fs::path& path)> make;
    FileRead outcome;
    const char* reason;  // after "cannot read PATH: "; empty when read
    std::vector<uint8_t> bytes;
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class ReadWholeFile : public ::testing::TestWithParam<ReadCase> {};

// A limit of 100 bytes stands for the real ones.
TEST_P(ReadWholeFile, ReadsOnlyARegularFileWithinTheLimit) {
    const ReadCase& c = GetParam();
    TemporaryDirectory directory;
    const fs::path path = directory.path / "file";
    c.make(path);
    std::vector<uint8_t> bytes{9, 9};
    std::string error;
    EXPECT_EQ(read_whole_file(path.string(), 100, bytes, error), c.outcome);
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(error, *c.reason ? "cannot read " + path.string() + ": " + c.reason : "");
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadWholeFile,
    ::testing::Values(
        ReadCase{"Regular", [](const fs::path& p) { write_bytes(p, OLD_BYTES); }, FileRead::read, "", OLD_BYTES},
        ReadCase{"Empty", [](const fs::path& p) { write_bytes(p, {}); }, FileRead::read, "", {}},
        ReadCase{"AtTheLimit", [](const fs::path& p) { write_bytes(p, std::vector<uint8_t>(100, 7)); }, FileRead::read,
                 "", std::vector<uint8_t>(100, 7)},
        ReadCase{"OverTheLimit", [](const fs::path& p) { write_bytes(p, std::vector<uint8_t>(101, 7)); },
                 FileRead::refused, "it is larger than 100 bytes", {}},
        ReadCase{"Missing", [](const fs::path&) {}, FileRead::missing, "there is no such file", {}},
        ReadCase{"Folder", [](const fs::path& p) { fs::create_directory(p); }, FileRead::refused,
                 "it is a folder, not a file", {}},
        // Opened as a reader with no writer, a pipe would wait forever.
        ReadCase{"NamedPipe", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }, FileRead::refused,
                 "it is not a regular file", {}}),
    CaseName());

TEST(ReadWholeFile, TellsTheLimitInMebibytes) {
    TemporaryDirectory directory;
    const fs::path path = directory.path / "large";
    write_bytes(path, {});
    fs::resize_file(path, (uint64_t{1} << 20) + 1);  // sparse: nothing written
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_EQ(read_whole_file(path.string(), uint64_t{1} << 20, bytes, error), FileRead::refused);
    EXPECT_EQ(error, "cannot read " + path.string() + ": it is larger than 1 MiB");
}

// --- writing --------------------------------------------------------------------------------

class WriteFileAtomically : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(directory.path.empty());
        fs::create_directory(folder);
    }
    bool write(const std::vector<uint8_t>& bytes) { return write_file_atomically(target.string(), bytes, error); }

    TemporaryDirectory directory;
    const fs::path folder = directory.path / "states";
    const fs::path target = folder / "slot1.state";
    std::string error;
};

TEST_F(WriteFileAtomically, CreatesTheFileWithTheDefaultPermissions) {
    const mode_t mask = umask(022);
    EXPECT_TRUE(write(NEW_BYTES)) << error;
    umask(mask);
    EXPECT_EQ(read_bytes(target), NEW_BYTES);
    EXPECT_EQ(permissions_of(target), fs::perms(0644));
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"slot1.state"});
}

TEST_F(WriteFileAtomically, ReplacesAFileAndKeepsItsPermissions) {
    write_bytes(target, OLD_BYTES);
    fs::permissions(target, fs::perms(0600));
    EXPECT_TRUE(write(NEW_BYTES)) << error;
    EXPECT_EQ(read_bytes(target), NEW_BYTES);
    EXPECT_EQ(permissions_of(target), fs::perms(0600));
    EXPECT_EQ(names_in(folder), std::vector<std::string>{"slot1.state"});
}

TEST_F(WriteFileAtomically, WritesThroughASymbolicLinkAndKeepsTheLink) {
    const fs::path real = directory.path / "real.state";
    write_bytes(real, OLD_BYTES);
    fs::create_symlink(real, target);
    EXPECT_TRUE(write(NEW_BYTES)) << error;
    EXPECT_TRUE(fs::is_symlink(target));
    EXPECT_EQ(read_bytes(real), NEW_BYTES);
}

struct WriteFault {
    const char* name;
    bool needs_mount;
    // Puts the old file in the folder and makes writes there fail for as long as what it
    // answers is kept; nothing when it cannot.
    std::function<std::shared_ptr<void>(const fs::path& folder, const fs::path& target)> arrange;
    const char* reason;
    friend void PrintTo(const WriteFault& c, std::ostream* os) { *os << c.name; }
};

class WriteFaults : public WriteFileAtomically, public ::testing::WithParamInterface<WriteFault> {};

TEST_P(WriteFaults, LeaveTheOldFileByteForByteAndNoTemporaryFile) {
    const WriteFault& c = GetParam();
    if (c.needs_mount && !may_mount()) GTEST_SKIP() << "mounting needs root";
    const std::shared_ptr<void> fault = c.arrange(folder, target);
    ASSERT_TRUE(fault);
    const std::vector<std::string> names_before = names_in(folder);
    EXPECT_FALSE(write(NEW_BYTES));
    EXPECT_EQ(error, "cannot write " + target.string() + ": " + c.reason);
    EXPECT_EQ(read_bytes(target), OLD_BYTES);
    EXPECT_EQ(names_in(folder), names_before);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, WriteFaults,
    ::testing::Values(
        WriteFault{"FileSizeLimit", false,
                   [](const fs::path&, const fs::path& target) {
                       write_bytes(target, OLD_BYTES);
                       return std::make_shared<FileSizeLimit>(100);
                   },
                   "File too large"},
        WriteFault{"FullFilesystem", true,
                   [](const fs::path& folder, const fs::path& target) -> std::shared_ptr<void> {
                       std::shared_ptr<Mount> disk = small_filesystem(folder, "64k");
                       if (!disk->ok()) return nullptr;
                       write_bytes(target, OLD_BYTES);
                       fill_up(folder);
                       return disk;
                   },
                   "No space left on device"},
        WriteFault{"ReadOnlyFolder", true,
                   [](const fs::path& folder, const fs::path& target) -> std::shared_ptr<void> {
                       write_bytes(target, OLD_BYTES);
                       return read_only_folder(folder);
                   },
                   "Read-only file system"}),
    CaseName());

struct SpecialTarget {
    const char* name;
    std::function<void(const fs::path& target)> make;
    fs::file_type type;
    const char* reason;
    friend void PrintTo(const SpecialTarget& c, std::ostream* os) { *os << c.name; }
};

class SpecialTargets : public WriteFileAtomically, public ::testing::WithParamInterface<SpecialTarget> {};

TEST_P(SpecialTargets, AreRefusedAndLeftAsTheyAre) {
    const SpecialTarget& c = GetParam();
    c.make(target);
    EXPECT_FALSE(write(NEW_BYTES));
    EXPECT_EQ(error, "cannot write " + target.string() + ": " + c.reason);
    EXPECT_EQ(fs::symlink_status(target).type(), c.type);
    if (c.type != fs::file_type::not_found) {
        EXPECT_EQ(names_in(folder), std::vector<std::string>{"slot1.state"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SpecialTargets,
    ::testing::Values(SpecialTarget{"Folder", [](const fs::path& p) { fs::create_directory(p); },
                                    fs::file_type::directory, "it is a folder, not a file"},
                      SpecialTarget{"NamedPipe", [](const fs::path& p) { mkfifo(p.c_str(), 0600); },
                                    fs::file_type::fifo, "it is not a regular file"},
                      SpecialTarget{"InAMissingFolder", [](const fs::path& p) { fs::remove(p.parent_path()); },
                                    fs::file_type::not_found, "No such file or directory"}),
    CaseName());

}  // namespace
