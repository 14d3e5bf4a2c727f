#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
Platform* installed = nullptr;
}

// Only the program's own host code asks, and only once it has installed its platform: asking
// before is a mistake to be found at once, not covered up by a stand-in.
Platform& current() {
    if (!installed) {
        std::fputs("platform::current() called before a platform was installed\n", stderr);
        std::abort();
    }
    return *installed;
}

void install(Platform* implementation) { installed = implementation; }

}  // namespace platform
