#include "host/rom_files.h"

#include "host/file_paths.h"

namespace {

std::string folder_name(const std::string& folder) { return folder.empty() ? "the current folder" : folder; }

// "A", "A or B", "A, B or C".
std::string folder_list(const std::vector<std::string>& folders) {
    std::string text;
    for (size_t i = 0; i < folders.size(); ++i) {
        if (i > 0) text += i + 1 == folders.size() ? " or " : ", ";
        text += folder_name(folders[i]);
    }
    return text;
}

}  // namespace

int report_missing_rom_files(std::FILE* out, const std::string& program_name, const std::vector<std::string>& folders) {
    struct RomFile {
        const char* name;
        const char* consequence;
    };
    const RomFile files[] = {{"IPL.ROM", "the monitor ROM reads as FF and the screen stays dead"},
                             {"FONT.ROM", "every character shows as a block of its background colour"}};
    int missing = 0;
    for (const RomFile& file : files) {
        if (!first_readable_file(folders, file.name).empty()) continue;
        std::fprintf(out, "%s: no %s in %s: %s\n", program_name.c_str(), file.name, folder_list(folders).c_str(),
                     file.consequence);
        ++missing;
    }
    return missing;
}
