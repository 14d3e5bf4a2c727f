#include "host/file_paths.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

std::string directory_part(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool readable_file(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream file(path, std::ios::binary);
    return file.good();
}

std::string first_readable_file(const std::vector<std::string>& folders, const std::string& name) {
    for (const std::string& folder : folders) {
        if (readable_file(folder + name)) return folder + name;
    }
    return {};
}

bool make_folders_for(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (mkdir(path.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}
