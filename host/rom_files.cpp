/*
 * Checks for the ROM images before they are missed on screen, printing what each absence will look
 * like.
 */
#include "host/rom_files.h"

#include <filesystem>
#include <fstream>

namespace {

bool readable_file(const std::string& path) {
    // With an error code passed in, a path that cannot be examined counts as unreadable instead of
    // throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    // Being a regular file does not prove it may be read, so it is opened as well.
    std::ifstream file(path, std::ios::binary);
    return file.good();
}

}  // namespace

int report_missing_rom_files(std::FILE* out, const std::string& program_name, const std::string& directory) {
    struct RomFile {
        const char* name;
        const char* consequence;
    };
    const RomFile files[] = {{"IPL.ROM", "the monitor ROM reads as FF and the screen stays dead"},
                             {"FONT.ROM", "every character shows as a block of its background colour"}};
    const std::string folder = directory.empty() ? std::string("the current folder") : directory;
    int missing = 0;
    for (const RomFile& file : files) {
        // Plain concatenation: the directory must bring its own separator, and an empty one means
        // the current folder.
        if (readable_file(directory + file.name)) continue;
        std::fprintf(out, "%s: no %s in %s: %s\n", program_name.c_str(), file.name, folder.c_str(), file.consequence);
        ++missing;
    }
    return missing;
}
