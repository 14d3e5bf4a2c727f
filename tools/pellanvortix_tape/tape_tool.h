// What the commands of pellanvortix-tape share: the exit codes, messages on standard error, and
// the two kinds of tape (tape/signal/tape_kind.h).
#pragma once

#include <cstdint>
#include <string>

#include "tape/signal/tape_kind.h"

namespace tape_tool {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_FAILED = 1;  // the input cannot be read or converted, or the output written
constexpr int EXIT_USAGE = 2;   // a bad command line

using tape_signal::kind_of;
using tape_signal::TapeKind;

void complain(const std::string& message);

// "1 record", "2,048 records"
std::string count_text(uint64_t count, const char* one, const char* many);

}  // namespace tape_tool
