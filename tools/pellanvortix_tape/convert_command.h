// pellanvortix-tape convert IN OUT: an MZT image to a WAV recording in the machine's tape
// format, or a recording back to an MZT image (or to a clean recording), by the files'
// extensions. The output is written to a temporary file that then takes its name, so a failed
// conversion leaves any file of that name as it was; the input is never written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tape/signal/tape_signal_encoder.h"

namespace tape_tool {

int run_convert(const std::string& in, const std::string& out, const tape_signal::EncoderOptions& options);

}  // namespace tape_tool
