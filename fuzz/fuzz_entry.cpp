// The libFuzzer entry point of one target: FUZZ_TARGET_BODY names its body (targets.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t count) {
    return fuzz::FUZZ_TARGET_BODY(bytes, count);
}
