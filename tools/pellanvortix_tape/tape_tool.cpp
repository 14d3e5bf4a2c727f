#include "tools/pellanvortix_tape/tape_tool.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "tape/signal/grouped_number.h"

namespace tape_tool {

std::optional<TapeKind> kind_of(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".mzt" || extension == ".mzf") return TapeKind::mzt;
    if (extension == ".wav") return TapeKind::wav;
    return std::nullopt;
}

std::string count_text(uint64_t count, const char* one, const char* many) {
    return tape_signal::grouped(count) + " " + (count == 1 ? one : many);
}

void complain(const std::string& message) { std::fprintf(stderr, "pellanvortix-tape: %s\n", message.c_str()); }

}  // namespace tape_tool
