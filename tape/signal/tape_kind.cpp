#include "tape/signal/tape_kind.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace tape_signal {

std::optional<TapeKind> kind_of(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".mzt" || extension == ".mzf") return TapeKind::mzt;
    if (extension == ".wav") return TapeKind::wav;
    return std::nullopt;
}

}  // namespace tape_signal
