#include "tools/pellanvortix_tape/tape_tool.h"

#include <cstdio>

#include "tape/signal/grouped_number.h"

namespace tape_tool {

std::string count_text(uint64_t count, const char* one, const char* many) {
    return tape_signal::grouped(count) + " " + (count == 1 ? one : many);
}

void complain(const std::string& message) { std::fprintf(stderr, "pellanvortix-tape: %s\n", message.c_str()); }

}  // namespace tape_tool
