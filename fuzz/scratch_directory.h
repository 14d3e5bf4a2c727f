// The one folder of a fuzzing process for the files its inputs become: on /dev/shm where that
// exists (no disk traffic at thousands of runs a second), else in the system's temporary
// folder. Created on first use, removed with everything in it when the process ends normally;
// the name carries the process id, so scripts/fuzz.sh can remove what a crashed run left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// The folder's path with a trailing '/'.
const std::string& scratch_directory();
// The path of a file of that name in the folder.
std::string scratch_file(const std::string& name);
// Replaces the file's content with bytes.
void write_scratch_file(const std::string& path, const uint8_t* bytes, size_t count);
// The file's content; empty when it is missing.
std::vector<uint8_t> read_scratch_file(const std::string& path);

}  // namespace fuzz
