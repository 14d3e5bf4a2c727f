// The two kinds of tape file, told apart by the file's name: MZT images and WAV recordings.
#pragma once

#include <optional>
#include <string>

namespace tape_signal {

enum class TapeKind { mzt, wav };

// .mzt and .mzf are MZT images, .wav recordings, in any case; nothing for any other name.
std::optional<TapeKind> kind_of(const std::string& path);

}  // namespace tape_signal
