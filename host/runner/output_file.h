// Writing the runner's output files so that a failure never leaves a user's file emptied or
// half-written: the new contents go to a temporary file beside it, which then replaces it.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace runner {

// fill writes the whole contents to the stream it is given and answers false if it could not.
// Devices and pipes (anything that is not a regular file) are written in place. Answers an
// error message, or an empty string when the file was written.
std::string write_output_file(const std::string& path, const std::function<bool(std::FILE*)>& fill);

// Answers an error message when path cannot be the name of a new or replaced file because
// its directory does not exist, or it names a directory.
std::string check_output_path(const std::string& path);

}  // namespace runner
