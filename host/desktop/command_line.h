// The desktop program's command line, read before any window opens, so that --help and
// --version answer with or without a display, and a mistake is said before a window shows.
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
    std::string tape;           // the read tape
    bool type_load_command = false;
    std::string directory;      // in place of the program's own
    std::string state_file;
};

Parsed parse(const std::vector<std::string>& arguments);

// A refusal when a file the command line names cannot be read (or the folder is none); else
// the parse as it was.
Parsed check_files(Parsed parsed);

}  // namespace desktop_command_line
