// The inputs kept for each fuzz target, run through the target's body as libFuzzer runs them:
// the findings once fixed (fuzz/regressions/<target>/) and the corpus (fuzz/corpus/<target>/).
// A property that fails aborts the test with the property and the file named.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "fuzz/targets.h"
#include "tests/support/case_name.h"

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

class FuzzReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(FuzzReplay, KeptInputsRunClean) {
    const ReplayCase& target = GetParam();
    const std::vector<std::filesystem::path> corpus = kept_inputs("corpus", target.name);
    // The corpus holds at least the valid seeds, so an empty one is a missing folder.
    ASSERT_FALSE(corpus.empty()) << "no corpus for " << target.name;
    std::vector<std::filesystem::path> inputs = kept_inputs("regressions", target.name);
    inputs.insert(inputs.end(), corpus.begin(), corpus.end());
    for (const std::filesystem::path& file : inputs) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        fuzz::current_input = file.string();
        EXPECT_EQ(target.body(bytes.data(), bytes.size()), 0) << file;
    }
    fuzz::current_input.clear();
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay,
                         ::testing::Values(ReplayCase{"tape", fuzz::run_tape_input},
                                           ReplayCase{"tape_signal", fuzz::run_tape_signal_input},
                                           ReplayCase{"key_assign", fuzz::run_key_assign_input},
                                           ReplayCase{"settings", fuzz::run_settings_input},
                                           ReplayCase{"machine", fuzz::run_machine_input}),
                         CaseName());

}  // namespace
