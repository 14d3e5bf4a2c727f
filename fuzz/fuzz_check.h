// What a fuzz target does when a property of the code under test does not hold: says which one
// (and which kept input, when a replay names it) on standard error and aborts, so that
// libFuzzer keeps the input as a finding and a replay test fails.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzz {

// The file being replayed, if any.
inline std::string current_input;

inline void check(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s%s%s\n", property, current_input.empty() ? "" : " with input ",
                 current_input.c_str());
    std::abort();
}

}  // namespace fuzz
