// pellanvortix: the emulator on the desktop.
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "host/desktop/application.h"
#include "platform/desktop/desktop_platform.h"

int main() {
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
    platform::DesktopPlatform::when_display_lost(keep_files_at_an_abrupt_end);
    const int exit_code = run_application();
    platform::install(nullptr);
    return exit_code;
}
