// pellanvortix: the emulator on the desktop.
#include <cstdio>
#include <memory>
#include <string>

#include "host/desktop/application.h"
#include "platform/desktop/desktop_platform.h"

int main() {
    std::string error;
    std::unique_ptr<platform::DesktopPlatform> desktop = platform::DesktopPlatform::open(error);
    if (!desktop) {
        std::fprintf(stderr, "pellanvortix: %s\n", error.c_str());
        return 2;
    }
    platform::install(desktop.get());
    const int exit_code = run_application();
    platform::install(nullptr);
    return exit_code;
}
