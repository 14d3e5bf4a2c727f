// What the commands of pellanvortix-tape share: the exit codes, messages on standard error, and
// telling the two kinds of tape apart by the file's extension.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tape_tool {

constexpr int EXIT_DONE = 0;
constexpr int EXIT_FAILED = 1;  // the input cannot be read or converted, or the output written
constexpr int EXIT_USAGE = 2;   // a bad command line

enum class TapeKind { mzt, wav };

// .mzt and .mzf are MZT images, .wav recordings, in any case; nothing for any other name.
std::optional<TapeKind> kind_of(const std::string& path);

void complain(const std::string& message);

// "1 record", "2,048 records"
std::string count_text(uint64_t count, const char* one, const char* many);

}  // namespace tape_tool
