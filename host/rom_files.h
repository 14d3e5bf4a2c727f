// The two ROM images the machine reads from the program's directory. Without them it still
// runs, but on an empty monitor ROM and blank glyphs: a dead screen, so their absence is said.
#pragma once

#include <cstdio>
#include <string>

// Prints one line on `out` for each of "IPL.ROM" and "FONT.ROM" that is not a readable file
// in `directory` (which ends with its separator), naming the file and the folder. Answers how
// many are missing.
int report_missing_rom_files(std::FILE* out, const std::string& program_name, const std::string& directory);
