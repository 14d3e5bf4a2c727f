/*
 * Routes platform callers through one pointer that it does not own.
 */
#include "platform/platform.h"

#include "platform/headless_platform.h"

namespace platform {

namespace {
Platform* installed = nullptr;
}

Platform& current() {
    if (!installed) {
        // Built on first need; install(nullptr) returns to this same object.
        static HeadlessPlatform fallback;
        return fallback;
    }
    return *installed;
}

void install(Platform* implementation) { installed = implementation; }

}  // namespace platform
