// A machine saved to a state file and loaded back from one: the machine's sections with the
// ROM images' fingerprints, so that a state taken on other ROM images is refused rather than
// run on the wrong code.
#pragma once

#include <string>
#include <vector>

#include "host/state/state_file.h"

struct Machine;

namespace state {

// The file as it would be written now, saved at `unix_seconds`.
StateFile state_file_of(Machine& machine, int64_t unix_seconds);

// Writes the machine's whole state to path in one step: an earlier file there is replaced
// whole or kept as it was. False with a one-line reason.
bool save_state_file(Machine& machine, const std::string& path, std::string& error);

// Puts the state of the file at path into the machine. A file that cannot be read, is no
// state file, is of another format version, was taken on other ROM images or holds a state
// that cannot be put back is refused with a one-line reason, and the machine is left exactly as
// it was. The tapes' lines (one ejected because its file changed, ...) are appended to notes.
bool load_state_file(Machine& machine, const std::string& path, std::string& error, std::vector<std::string>& notes);
// The same for a state file already in memory.
bool load_state(Machine& machine, const StateFile& file, std::string& error, std::vector<std::string>& notes);

}  // namespace state
