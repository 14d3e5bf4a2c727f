/*
 * Holds one folder for the whole process in a function-local static, so its constructor and
 * destructor bound the folder's life. The path functions draw on that object; the write and read
 * helpers take complete paths.
 */
#include "fuzz/scratch_directory.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "fuzz/fuzz_check.h"

namespace fuzz {

namespace {

class ScratchDirectory {
public:
    ScratchDirectory() {
        std::error_code error;
        const std::filesystem::path shm("/dev/shm");
        // With an error code, a missing /dev/shm gives false instead of throwing.
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, error) ? shm : std::filesystem::temp_directory_path();
        std::string pattern = (base / ("pellanvortix-fuzz-" + std::to_string(getpid()) + "-XXXXXX")).string();
        // mkdtemp replaces the X's inside pattern and returns that same buffer, so the result is
        // copied before pattern goes.
        const char* created = mkdtemp(pattern.data());
        check(created != nullptr, "the scratch folder can be created");
        path = std::string(created) + "/";
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // A copy's destructor would delete the folder under the original.
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    std::string path;
};

}  // namespace

const std::string& scratch_directory() {
    static const ScratchDirectory directory;
    return directory.path;
}

std::string scratch_file(const std::string& name) { return scratch_directory() + name; }

void write_scratch_file(const std::string& path, const uint8_t* bytes, size_t count) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    check(file != nullptr, "a scratch file can be written");
    // An empty input skips fwrite; "wb" has already truncated the file.
    const bool written = count == 0 || std::fwrite(bytes, 1, count, file) == count;
    // fclose comes first so the file closes even after a short write.
    check(std::fclose(file) == 0 && written, "a scratch file is written whole");
}

std::vector<uint8_t> read_scratch_file(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    std::error_code error;
    bytes.resize(std::filesystem::file_size(path, error));
    // Trims the buffer to the bytes actually read.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return bytes;
}

}  // namespace fuzz
