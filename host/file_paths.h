// Paths as the program takes them apart.
#pragma once

#include <string>

// The path up to and including its last '/'; empty when it has none. Of the program's own file,
// this is the program's directory, where it looks for its files by default.
std::string directory_part(const std::string& path);
