// The desktop program's command line, read before any window opens, so that --help and
// --version answer with or without a display.
#pragma once

#include <string>
#include <vector>

namespace desktop_command_line {

// The exit code of a refused command line, as the runner's.
constexpr int EXIT_BAD_COMMAND_LINE = 2;

enum class Action { run, print_and_exit, refuse };

struct Parsed {
    Action action = Action::run;
    std::string text;  // printed on standard output (print_and_exit) or standard error (refuse)
};

Parsed parse(const std::vector<std::string>& arguments);

}  // namespace desktop_command_line
