#include "host/state/state_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/sha256.h"
#include "tests/support/case_name.h"
#include "tests/support/temporary_directory.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

state::StateFile sample_file() {
    state::StateFile file;
    file.program_version = "1.5";
    file.monitor_rom_sha256.fill(0xA1);
    file.font_rom_sha256.fill(0xF0);
    file.saved_at_unix_seconds = 1'700'000'000;
    file.sections = {{0x00435055, {1, 2, 3, 4}}};
    return file;
}

// Where the sample's fields are (host/state/FORMAT.md): its version string is 3 bytes long.
constexpr size_t FORMAT_VERSION_AT = 8;
constexpr size_t HEADER_LENGTH_AT = 12;
constexpr size_t VERSION_LENGTH_AT = 16;
constexpr size_t SECTION_COUNT_AT = 95;
constexpr size_t SECTION_LENGTH_AT = 103;
constexpr size_t SECTION_BYTES_AT = 107;
constexpr size_t SAMPLE_SIZE = 143;

std::optional<state::StateFile> decoded(const Bytes& bytes, std::string& error) {
    error.clear();
    return state::decode(bytes, error);
}

TEST(StateFile, EncodesTheDocumentedLayout) {
    const Bytes bytes = state::encode(sample_file());
    ASSERT_EQ(bytes.size(), SAMPLE_SIZE);
    Bytes expected = {'P', 'V', 'S', 'T', 'A', 'T', 'E', 0x1A, 1, 0, 0, 0, 95, 0, 0, 0, 3, 0, 0, 0, '1', '.', '5'};
    expected.insert(expected.end(), 32, 0xA1);
    expected.insert(expected.end(), 32, 0xF0);
    for (uint8_t byte : {0x00, 0xF1, 0x53, 0x65, 0x00, 0x00, 0x00, 0x00}) expected.push_back(byte);  // 1'700'000'000
    for (uint8_t byte : {1, 0, 0, 0, 0x55, 0x50, 0x43, 0x00, 4, 0, 0, 0, 1, 2, 3, 4}) expected.push_back(byte);
    const Sha256Digest checksum = sha256(expected);
    expected.insert(expected.end(), checksum.begin(), checksum.end());
    EXPECT_EQ(bytes, expected);
}

TEST(StateFile, DecodesWhatItEncodes) {
    state::StateFile file = sample_file();
    file.program_version = "1.6-dev";
    file.saved_at_unix_seconds = -1;
    // An empty section, an id this program does not know and an id given twice are all kept.
    file.sections = {{1, {}}, {0xFFFFFFFF, Bytes(70000, 0x33)}, {7, {9}}, {7, {8, 8}}};
    const Bytes bytes = state::encode(file);
    std::string error;
    EXPECT_EQ(decoded(bytes, error), file) << error;
    EXPECT_EQ(error, "");

    const state::StateFile bare;
    EXPECT_EQ(decoded(state::encode(bare), error), bare) << error;
}

struct Damage {
    const char* name;
    std::function<Bytes()> bytes;
    const char* error;
    friend void PrintTo(const Damage& c, std::ostream* os) { *os << c.name; }
};

// The sample's bytes with the little-endian u32 at `offset` replaced.
Bytes with_u32(size_t offset, uint32_t value) {
    Bytes bytes = state::encode(sample_file());
    for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    return bytes;
}

Bytes text(const std::string& content) { return {content.begin(), content.end()}; }

class StateFileDamage : public ::testing::TestWithParam<Damage> {};

TEST_P(StateFileDamage, IsRefusedWithItsReason) {
    std::string error;
    EXPECT_EQ(decoded(GetParam().bytes(), error), std::nullopt);
    EXPECT_EQ(error, GetParam().error);
}

const char* const CUT_SHORT = "the state file is cut short";
const char* const NOT_OURS = "not a Pellanvortix state file";

INSTANTIATE_TEST_SUITE_P(
    Inputs, StateFileDamage,
    ::testing::Values(
        Damage{"Empty", [] { return Bytes{}; }, "the state file is empty"},
        Damage{"StartOfTheMagicOnly", [] { return text("PVST"); }, CUT_SHORT},
        Damage{"OneOtherByte", [] { return text("P\n"); }, NOT_OURS},
        Damage{"TextFile", [] { return text("1200 2FFF 1200\nsome text that is long enough\n"); }, NOT_OURS},
        Damage{"TapeImage", [] { return Bytes(200, 0x01); }, NOT_OURS},
        Damage{"NewerVersion", [] { return with_u32(FORMAT_VERSION_AT, 7); },
               "a state file of format version 7; this program reads version 1"},
        Damage{"NewerVersionCutShortAfterIt",
               [] {
                   Bytes bytes = with_u32(FORMAT_VERSION_AT, 2);
                   bytes.resize(12);
                   return bytes;
               },
               "a state file of format version 2; this program reads version 1"},
        Damage{"VersionZero", [] { return with_u32(FORMAT_VERSION_AT, 0); },
               "a state file of format version 0; this program reads version 1"},
        Damage{"HeaderLengthWrong", [] { return with_u32(HEADER_LENGTH_AT, 96); },
               "the state file is damaged (its header length does not match its fields)"},
        Damage{"HugeVersionLength", [] { return with_u32(VERSION_LENGTH_AT, 0xFFFFFFFF); }, CUT_SHORT},
        Damage{"HugeSectionCount", [] { return with_u32(SECTION_COUNT_AT, 0xFFFFFFFF); }, CUT_SHORT},
        Damage{"SectionCountOneTooMany", [] { return with_u32(SECTION_COUNT_AT, 2); }, CUT_SHORT},
        Damage{"SectionLongerThanTheFile", [] { return with_u32(SECTION_LENGTH_AT, 0xFFFFFFF0); }, CUT_SHORT},
        Damage{"SectionCountOneTooFew", [] { return with_u32(SECTION_COUNT_AT, 0); },
               "the state file is damaged (it goes on after its checksum)"},
        Damage{"ByteAppended",
               [] {
                   Bytes bytes = state::encode(sample_file());
                   bytes.push_back(0);
                   return bytes;
               },
               "the state file is damaged (it goes on after its checksum)"},
        Damage{"SectionByteChanged",
               [] {
                   Bytes bytes = state::encode(sample_file());
                   bytes[SECTION_BYTES_AT] ^= 0x01;
                   return bytes;
               },
               "the state file is damaged (its checksum does not match)"},
        Damage{"ChecksumChanged",
               [] {
                   Bytes bytes = state::encode(sample_file());
                   bytes.back() ^= 0x80;
                   return bytes;
               },
               "the state file is damaged (its checksum does not match)"}),
    CaseName());

TEST(StateFile, EveryCutIsCutShort) {
    const Bytes bytes = state::encode(sample_file());
    for (size_t size = 1; size < bytes.size(); ++size) {
        std::string error;
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(decoded(cut, error), std::nullopt);
        EXPECT_EQ(error, CUT_SHORT) << "cut to " << size << " bytes";
    }
}

// Whatever byte changes, the file is refused rather than read as something else.
TEST(StateFile, EveryChangedByteIsRefused) {
    const Bytes bytes = state::encode(sample_file());
    for (size_t at = 0; at < bytes.size(); ++at) {
        for (uint8_t flip : {0x01, 0x80, 0xFF}) {
            Bytes changed = bytes;
            changed[at] ^= flip;
            std::string error;
            EXPECT_EQ(decoded(changed, error), std::nullopt) << "byte " << at << " ^ " << int{flip};
            EXPECT_FALSE(error.empty());
        }
    }
}

// --- reading the file ------------------------------------------------------------------------

struct StateFileCase {
    const char* name;
    std::function<void(const fs::path& path)> make;
    const char* reason;  // after "cannot read PATH: "; empty when read
    friend void PrintTo(const StateFileCase& c, std::ostream* os) { *os << c.name; }
};

class ReadStateFile : public ::testing::TestWithParam<StateFileCase> {};

TEST_P(ReadStateFile, TakesOnlyARegularFileOfSomeBytesUpTo64MiB) {
    const StateFileCase& c = GetParam();
    TemporaryDirectory directory;
    const fs::path path = directory.path / "slot1.state";
    c.make(path);
    std::string error;
    const std::optional<Bytes> bytes = state::read_state_file(path.string(), error);
    if (*c.reason) {
        EXPECT_EQ(bytes, std::nullopt);
        EXPECT_EQ(error, "cannot read " + path.string() + ": " + c.reason);
    } else {
        EXPECT_EQ(bytes, state::encode(sample_file())) << error;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadStateFile,
    ::testing::Values(
        StateFileCase{"StateFile", [](const fs::path& p) { write_bytes(p, state::encode(sample_file())); }, ""},
        StateFileCase{"Missing", [](const fs::path&) {}, "there is no such file"},
        StateFileCase{"Empty", [](const fs::path& p) { write_bytes(p, {}); }, "the file is empty"},
        StateFileCase{"Folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder, not a file"},
        StateFileCase{"NamedPipe", [](const fs::path& p) { mkfifo(p.c_str(), 0600); }, "it is not a regular file"},
        StateFileCase{"LargerThan64MiB",
                      [](const fs::path& p) {
                          write_bytes(p, {});
                          fs::resize_file(p, state::LARGEST_STATE_FILE + 1);  // sparse: nothing written
                      },
                      "it is larger than 64 MiB"}),
    CaseName());

}  // namespace
