// One run of pellanvortix-run: the machine built as the desktop program builds it, over the
// headless platform, fed the given keys and tapes, run for the given frames, and read out.
#pragma once

#include <string>

#include "host/runner/runner_options.h"

namespace runner {

constexpr int exit_done = 0;
constexpr int exit_output_failed = 1;
constexpr int exit_bad_input = 2;
constexpr int exit_stopped = 3;  // a breakpoint or watchpoint stopped the run (without --debug)

// Prints "pellanvortix-run: message" as one line on standard error.
void complain(const std::string& message);

// Answers the exit code.
int run_session(const Options& options);

}  // namespace runner
