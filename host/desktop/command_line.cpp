#include "host/desktop/command_line.h"

#include "host/version.h"

namespace desktop_command_line {

namespace {

constexpr const char* USAGE = R"(Usage: pellanvortix [OPTION]

Opens the machine's window. The machine runs the monitor ROM "IPL.ROM" and the character
generator "FONT.ROM" from the program's own folder, reads its key rules from "ka.txt" there
and keeps its settings in "ss.txt" there.

  --help     show this text
  --version  show the program's version
)";

}  // namespace

Parsed parse(const std::vector<std::string>& arguments) {
    bool help = false;
    bool version = false;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else {
            const bool option = argument.size() > 1 && argument[0] == '-';
            return {Action::refuse, std::string("pellanvortix: ") + (option ? "unknown option '" : "unexpected argument '") +
                                        argument + "' (see --help)\n"};
        }
    }
    if (help) return {Action::print_and_exit, USAGE};
    if (version) return {Action::print_and_exit, "pellanvortix " PELLANVORTIX_VERSION "\n"};
    return {};
}

}  // namespace desktop_command_line
