// The two status lines along the bottom of the main window: the meters, the last keys pressed
// and released, the read tape with its place and the tape motor; the key rows as the machine
// last read them, the seconds of sound played and of emulated time, and the save tape.
#pragma once

#include <array>
#include <string>

struct Machine;

// The part of a path after its last '/': the whole path when it has none.
std::string file_name_part(const std::string& path);

std::array<std::string, 2> status_lines(const Machine& machine);
