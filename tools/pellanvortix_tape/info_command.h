// pellanvortix-tape info TAPE: the records of an MZT image, or of a WAV recording with each
// block's place and the checksum of each copy.
#pragma once

#include <string>

namespace tape_tool {

int run_info(const std::string& path);

}  // namespace tape_tool
