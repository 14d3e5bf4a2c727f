// Where the program finds its files: beside it when it may write there, else in the user's XDG
// folders; the ROM images each from the first folder that holds it.
#include "host/file_places.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/host_state.h"
#include "host/settings.h"
#include "tests/support/case_name.h"
#include "tests/support/file_faults.h"
#include "tests/support/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

// An environment variable set (or unset, with nullopt) for a test's time.
class EnvironmentVariable {
public:
    EnvironmentVariable(const char* variable, const std::optional<std::string>& value) : name(variable) {
        if (const char* before = std::getenv(name)) saved = before;
        set(value);
    }
    ~EnvironmentVariable() { set(saved); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

private:
    void set(const std::optional<std::string>& value) const {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    const char* name;
    std::optional<std::string> saved;
};

class FilePlacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(directory.path.empty());
        fs::create_directories(directory.path / "prefix" / INSTALL_BINDIR);
    }
    std::string folder(const std::string& name) const { return directory.file(name) + "/"; }
    std::string program_directory() const { return folder("prefix/" INSTALL_BINDIR); }

    // The program's directory made unwritable: for root, to whom permissions are no bar, a
    // read-only bind mount of itself; for anyone else its write permission taken away.
    bool make_program_directory_unwritable() {
        if (geteuid() != 0) return chmod(program_directory().c_str(), 0555) == 0;
        if (!may_mount()) return false;
        read_only = read_only_folder(program_directory());
        return read_only != nullptr;
    }
    void TearDown() override {
        read_only.reset();
        chmod(program_directory().c_str(), 0755);
    }

    TemporaryDirectory directory;
    EnvironmentVariable home{"HOME", directory.file("home")};
    EnvironmentVariable data_home{"XDG_DATA_HOME", directory.file("data")};
    std::unique_ptr<Mount> read_only;
};

// As the program has always done in a folder of its own; the ROM images then also in the user's
// data folder and the installed data directory beside the installed programs' one.
TEST_F(FilePlacesTest, AWritableProgramDirectoryHoldsTheSettings) {
    const FilePlaces places = FilePlaces::of_program(program_directory());
    EXPECT_EQ(places.settings_folder, program_directory());
    EXPECT_EQ(places.rom_folders, (std::vector<std::string>{program_directory(), folder("data/pellanvortix"),
                                                            folder("prefix/" INSTALL_DATADIR "/pellanvortix")}));
}

struct ConfigCase {
    const char* name;
    std::optional<std::string> config_home;  // XDG_CONFIG_HOME, under the test's directory unless absolute
    std::string settings_folder;             // under the test's directory
    friend void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.name; }
};

class UnwritableProgramDirectoryTest : public FilePlacesTest, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(UnwritableProgramDirectoryTest, TakesTheSettingsToTheUsersConfigFolder) {
    const ConfigCase& c = GetParam();
    std::optional<std::string> config_home = c.config_home;
    if (config_home && config_home->starts_with('/')) config_home = directory.path.string() + *config_home;
    EnvironmentVariable variable("XDG_CONFIG_HOME", config_home);
    if (!make_program_directory_unwritable()) GTEST_SKIP() << "the program directory cannot be made unwritable here";
    const FilePlaces places = FilePlaces::of_program(program_directory());
    EXPECT_EQ(places.settings_folder, folder(c.settings_folder));
    EXPECT_EQ(places.rom_folders.front(), program_directory()) << "the ROM images are looked for beside it first";
}

// A relative or empty XDG_CONFIG_HOME is no folder of the standard's and is passed over.
INSTANTIATE_TEST_SUITE_P(
    ConfigHome, UnwritableProgramDirectoryTest,
    ::testing::Values(ConfigCase{"Set", "/config", "config/pellanvortix"},
                      ConfigCase{"Unset", std::nullopt, "home/.config/pellanvortix"},
                      ConfigCase{"Empty", "", "home/.config/pellanvortix"},
                      ConfigCase{"Relative", "config", "home/.config/pellanvortix"}),
    CaseName());

TEST_F(FilePlacesTest, EachRomImageComesFromTheFirstFolderHoldingIt) {
    fs::create_directories(directory.file("data/pellanvortix"));
    fs::create_directories(directory.file("prefix/" INSTALL_DATADIR "/pellanvortix"));
    directory.write("prefix/" INSTALL_BINDIR "/IPL.ROM", "own monitor");
    directory.write("data/pellanvortix/IPL.ROM", "user's monitor");
    directory.write("data/pellanvortix/FONT.ROM", "user's font");
    directory.write("prefix/" INSTALL_DATADIR "/pellanvortix/FONT.ROM", "installed font");
    const MachinePaths paths = FilePlaces::of_program(program_directory()).machine_paths();
    EXPECT_EQ(paths.monitor_rom, program_directory() + "IPL.ROM");
    EXPECT_EQ(paths.font_rom, folder("data/pellanvortix") + "FONT.ROM");
    EXPECT_EQ(paths.key_assign, program_directory() + "ka.txt");
}

// The machine then reads nothing there, as from a folder without it.
TEST_F(FilePlacesTest, ARomImageFoundNowhereIsLookedForInTheFirstFolder) {
    fs::create_directories(directory.file("data/pellanvortix/IPL.ROM"));  // a folder is no image
    const FilePlaces places = FilePlaces::of_program(program_directory());
    EXPECT_EQ(places.rom_file("IPL.ROM"), program_directory() + "IPL.ROM");
}

// The settings folder of an installed program is made, private to the user, with the file.
TEST_F(FilePlacesTest, TheSettingsFolderIsMadeWhenTheSettingsAreFirstWritten) {
    EnvironmentVariable variable("XDG_CONFIG_HOME", directory.file("new/config"));
    if (!make_program_directory_unwritable()) GTEST_SKIP() << "the program directory cannot be made unwritable here";
    host = HostState{};
    load_settings(FilePlaces::of_program(program_directory()).settings_folder);
    EXPECT_FALSE(directory.exists("new")) << "reading makes nothing";
    ASSERT_TRUE(save_settings(7));
    EXPECT_EQ(directory.read("new/config/pellanvortix/ss.txt"), (std::vector<uint8_t>{'0', '0', '0', '0', '7', 0x0D, 0x0A}));
    EXPECT_EQ(fs::status(directory.file("new/config/pellanvortix")).permissions(), fs::perms::owner_all);
    EXPECT_FALSE(fs::exists(program_directory() + "ss.txt"));
}

}  // namespace
