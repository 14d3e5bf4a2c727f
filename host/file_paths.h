// Paths as the program takes them apart, and the files and folders it finds or makes on them.
#pragma once

#include <string>
#include <vector>

// The path up to and including its last '/'; empty when it has none. Of the program's own file,
// this is the program's directory, where it looks for its files by default.
std::string directory_part(const std::string& path);

// Whether path names a regular file that can be opened for reading.
bool readable_file(const std::string& path);
// The path of the file of that name in the first of the folders (each ending with its
// separator) that holds it as a readable file; empty when none does.
std::string first_readable_file(const std::vector<std::string>& folders, const std::string& name);

// Makes each missing folder on the way to the file at path, private to the user as the XDG base
// directories ask; false when one could not be made.
bool make_folders_for(const std::string& path);
