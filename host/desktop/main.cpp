// pellanvortix: the emulator on the desktop.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "host/desktop/application.h"
#include "host/desktop/command_line.h"
#include "host/file_paths.h"
#include "host/host_state.h"
#include "platform/desktop/desktop_platform.h"

int main(int argc, char** argv) {
    const desktop_command_line::Parsed command_line =
        desktop_command_line::check_files(desktop_command_line::parse(std::vector<std::string>(argv + 1, argv + argc)));
    if (command_line.action != desktop_command_line::Action::run) {
        const bool refused = command_line.action == desktop_command_line::Action::refuse;
        std::fputs(command_line.text.c_str(), refused ? stderr : stdout);
        return refused ? desktop_command_line::EXIT_BAD_COMMAND_LINE : 0;
    }
    // A write past the file-size limit then fails as on a full disk, which the tapes and the
    // settings file handle, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::string error;
    std::unique_ptr<platform::DesktopPlatform> desktop = platform::DesktopPlatform::open(error);
    if (!desktop) {
        std::fprintf(stderr, "pellanvortix: %s\n", error.c_str());
        return platform::desktop::DISPLAY_EXIT_CODE;
    }
    platform::install(desktop.get());
    host.program_directory = directory_part(desktop->executable_path());
    std::string directory = command_line.directory;
    if (!directory.empty() && directory.back() != '/') directory += '/';
    // Its dialogs start there too.
    if (!directory.empty()) host.program_directory = directory;
    platform::DesktopPlatform::when_display_lost(keep_files_at_an_abrupt_end);
    const int exit_code = run_application(
        {command_line.tape, command_line.type_load_command, command_line.state_file, directory});
    platform::install(nullptr);
    return exit_code;
}
