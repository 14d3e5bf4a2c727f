// pellanvortix-run: the emulator without a window, for tests and scripted runs.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "host/runner/runner_options.h"
#include "host/runner/session.h"
#include "host/version.h"

int main(int argc, char** argv) {
    // A write past the file-size limit then fails as on a full disk, which the tapes and the
    // output files handle, instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> arguments(argv + 1, argv + argc);
    runner::ParsedOptions parsed = runner::parse_options(arguments);
    if (!parsed.error.empty()) {
        runner::complain(parsed.error);
        return runner::exit_bad_input;
    }
    if (parsed.options.help) {
        std::fputs(runner::usage().c_str(), stdout);
        return runner::exit_done;
    }
    if (parsed.options.version) {
        std::fputs("pellanvortix-run " PELLANVORTIX_VERSION "\n", stdout);
        return runner::exit_done;
    }
    return runner::run_session(parsed.options);
}
