// The two ROM images a machine reads. Without them it still runs, but on an empty monitor ROM
// and blank glyphs: a dead screen, so their absence is said.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Prints one line on `out` for each of "IPL.ROM" and "FONT.ROM" that is a readable file in none
// of the folders (each ending with its separator), naming the file and every folder looked in.
// Answers how many are missing.
int report_missing_rom_files(std::FILE* out, const std::string& program_name, const std::vector<std::string>& folders);
