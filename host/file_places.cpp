#include "host/file_places.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "host/file_paths.h"

namespace {

// An XDG base directory: the variable's value when it is an absolute path (the standard has a
// relative one ignored), else the default under the home folder; with "pellanvortix/" added.
std::string program_folder_in(const char* variable, const char* default_in_home) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return std::string(value) + "/pellanvortix/";
    const char* home = std::getenv("HOME");
    return std::string(home ? home : ".") + "/" + default_in_home + "/pellanvortix/";
}

bool writable_folder(const std::string& folder) { return access(folder.empty() ? "." : folder.c_str(), W_OK) == 0; }

// An installed program's built-in ROM images lie in the data directory beside its bin directory,
// found from where the program is, so that an installation moved elsewhere (another prefix, a
// package unpacked anywhere) still finds them.
std::string installed_data_folder(const std::string& program_directory) {
    return std::filesystem::path(program_directory + PELLANVORTIX_DATA_FROM_PROGRAM).lexically_normal().string();
}

}  // namespace

FilePlaces FilePlaces::of_program(const std::string& program_directory) {
    FilePlaces places;
    places.settings_folder =
        writable_folder(program_directory) ? program_directory : program_folder_in("XDG_CONFIG_HOME", ".config");
    for (const std::string& folder :
         {program_directory, user_data_folder(), installed_data_folder(program_directory)}) {
        if (std::find(places.rom_folders.begin(), places.rom_folders.end(), folder) == places.rom_folders.end()) {
            places.rom_folders.push_back(folder);
        }
    }
    return places;
}

FilePlaces FilePlaces::in(const std::string& folder) { return {folder, {folder}}; }

std::string FilePlaces::rom_file(const std::string& name) const {
    const std::string found = first_readable_file(rom_folders, name);
    return found.empty() ? rom_folders.front() + name : found;
}

MachinePaths FilePlaces::machine_paths() const {
    return {rom_file("IPL.ROM"), rom_file("FONT.ROM"), settings_folder + "ka.txt"};
}

std::string user_data_folder() { return program_folder_in("XDG_DATA_HOME", ".local/share"); }
