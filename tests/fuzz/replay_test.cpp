// The inputs kept for each fuzz target, run through the target's body as libFuzzer runs them:
// the findings once fixed (fuzz/regressions/<target>/) and the corpus (fuzz/corpus/<target>/).
// A target fails by aborting (a property that does not hold, or a sanitizer's report), so each
// input runs in a child process that must end normally; a failure names the property and the
// file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/targets.h"
#include "tests/support/case_name.h"
#include "tests/support/temporary_directory.h"

namespace {

struct ReplayCase {
    const char* name;  // the target's folder name
    int (*body)(const uint8_t*, size_t);
    friend void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<std::filesystem::path> kept_inputs(const std::string& kind, const std::string& target) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder = std::filesystem::path(FUZZ_DIR) / kind / target;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void run_each_and_exit(const ReplayCase& target, const std::vector<std::filesystem::path>& inputs,
                                    const std::filesystem::path& last_input) {
    for (const std::filesystem::path& file : inputs) {
        std::ofstream(last_input, std::ios::trunc) << file.string();
        const std::string bytes = read_text(file);
        fuzz::current_input = file.string();
        target.body(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }
    std::exit(0);
}

class FuzzReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(FuzzReplay, KeptInputsRunClean) {
    const ReplayCase& target = GetParam();
    const std::vector<std::filesystem::path> corpus = kept_inputs("corpus", target.name);
    // The corpus holds at least the valid seeds, so an empty one is a missing folder.
    ASSERT_FALSE(corpus.empty()) << "no corpus for " << target.name;
    std::vector<std::filesystem::path> inputs = kept_inputs("regressions", target.name);
    inputs.insert(inputs.end(), corpus.begin(), corpus.end());
    // The child notes each input before running it, so the parent can name the one it ended on.
    TemporaryDirectory scratch;
    const std::filesystem::path last_input = scratch.path / "last_input";
    EXPECT_EXIT(run_each_and_exit(target, inputs, last_input), ::testing::ExitedWithCode(0), "");
    if (HasFailure()) ADD_FAILURE() << "the run ended on " << read_text(last_input);
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         ::testing::Values(ReplayCase{"tape", fuzz::run_tape_input},
                                           ReplayCase{"tape_signal", fuzz::run_tape_signal_input},
                                           ReplayCase{"key_assign", fuzz::run_key_assign_input},
                                           ReplayCase{"settings", fuzz::run_settings_input},
                                           ReplayCase{"app_settings", fuzz::run_app_settings_input},
                                           ReplayCase{"state_file", fuzz::run_state_file_input},
                                           ReplayCase{"machine_state", fuzz::run_machine_state_input},
                                           ReplayCase{"machine", fuzz::run_machine_input},
                                           ReplayCase{"z80asm_labels", fuzz::run_z80asm_labels_input},
                                           ReplayCase{"sdcc_map", fuzz::run_sdcc_map_input},
                                           ReplayCase{"sdcc_noi", fuzz::run_sdcc_noi_input},
                                           ReplayCase{"address_list", fuzz::run_address_list_input}),
                         CaseName());

}  // namespace
