#include "host/desktop/command_line.h"

#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/version.h"

namespace desktop_command_line {

namespace {

constexpr const char* USAGE = R"(Usage: pellanvortix [OPTION]... [TAPE]

Opens the machine's window. The machine runs the monitor ROM "IPL.ROM" and the character
generator "FONT.ROM", reads its key rules from "ka.txt" and keeps its settings in "ss.txt" and
"pellanvortix.conf": all in the program's own folder, or, installed, in the folders that
"man pellanvortix" names.

  TAPE               insert TAPE (an MZT image) as the read tape
  --autoload         with TAPE: type the load command L once the monitor waits for a command
  --dir DIR          read IPL.ROM, FONT.ROM, ka.txt and the settings from DIR, and keep the
                     settings there
  --load-state FILE  start in the state saved in FILE
  --help             show this text
  --version          show the program's version
)";

Parsed answer(Action action, const std::string& text) {
    Parsed parsed;
    parsed.action = action;
    parsed.text = text;
    return parsed;
}

Parsed refused(const std::string& why) { return answer(Action::refuse, "pellanvortix: " + why + " (see --help)\n"); }

// The reason a file cannot be read, or "".
std::string unreadable(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return "is a folder";
    std::ifstream file(path, std::ios::binary);
    if (file) file.peek();
    if (!file || file.bad()) return std::strerror(errno);
    return {};
}

}  // namespace

Parsed parse(const std::vector<std::string>& arguments) {
    Parsed parsed;
    bool help = false;
    bool version = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        const auto value = [&](std::string& target) {
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) return false;
            target = arguments[++i];
            return true;
        };
        if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (argument == "--autoload") {
            parsed.type_load_command = true;
        } else if (argument == "--dir" || argument == "--load-state") {
            if (!value(argument == "--dir" ? parsed.directory : parsed.state_file)) {
                return refused(argument + " needs a path");
            }
        } else if (argument.size() > 1 && argument[0] == '-') {
            return refused("unknown option '" + argument + "'");
        } else if (!parsed.tape.empty()) {
            return refused("one tape only, not also '" + argument + "'");
        } else {
            parsed.tape = argument;
        }
    }
    if (help) return answer(Action::print_and_exit, USAGE);
    if (version) return answer(Action::print_and_exit, "pellanvortix " PELLANVORTIX_VERSION "\n");
    if (parsed.type_load_command && parsed.tape.empty()) return refused("--autoload needs a TAPE to load");
    return parsed;
}

Parsed check_files(Parsed parsed) {
    if (parsed.action != Action::run) return parsed;
    std::error_code error;
    if (!parsed.directory.empty() && !std::filesystem::is_directory(parsed.directory, error)) {
        return answer(Action::refuse, "pellanvortix: --dir: no folder " + parsed.directory + "\n");
    }
    for (const std::string* path : {&parsed.tape, &parsed.state_file}) {
        if (path->empty()) continue;
        const std::string why = unreadable(*path);
        if (!why.empty()) return answer(Action::refuse, "pellanvortix: cannot read " + *path + ": " + why + "\n");
    }
    return parsed;
}

}  // namespace desktop_command_line
