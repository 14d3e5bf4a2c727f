#include "tape/tape_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

TapeFile::TapeFile(const std::string& path, const char* mode) : file(std::fopen(path.c_str(), mode)) {}

TapeFile::TapeFile(const std::vector<uint8_t>& bytes)
    : file(bytes.empty() ? nullptr : fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb")) {}

TapeFile::~TapeFile() { close(); }

uint64_t TapeFile::length() const {
    struct stat status {};
    if (fstat(fileno(file), &status) != 0) return 0;
    return static_cast<uint64_t>(status.st_size);
}

void TapeFile::seek(uint64_t offset) { std::fseek(file, static_cast<long>(offset), SEEK_SET); }

size_t TapeFile::read(uint8_t* bytes, size_t count) { return std::fread(bytes, 1, count, file); }

bool TapeFile::write(const uint8_t* bytes, size_t count) {
    return std::fwrite(bytes, 1, count, file) == count;
}

bool TapeFile::close() {
    // A repeated call returns true, so the destructor may follow an explicit close(); a failed
    // flush shows only in the result of the call that closed the stream.
    if (!file) return true;
    bool flushed = std::fclose(file) == 0;
    // Cleared even when fclose fails, because the stream may not be used again either way.
    file = nullptr;
    return flushed;
}

std::optional<uint64_t> readable_file_size(const std::string& path) {
    // Non-blocking, so that a named pipe is refused instead of waiting for a writer.
    int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;
    struct stat status {};
    bool regular = fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    ::close(descriptor);
    if (!regular) return std::nullopt;
    return static_cast<uint64_t>(status.st_size);
}

uint64_t stored_file_size(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return 0;
    uint64_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

bool is_special_file(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    return std::filesystem::exists(status) && !std::filesystem::is_regular_file(status);
}

void shorten_file(const std::string& path, uint64_t length) {
    // resize_file would lengthen a shorter file, so the cut happens only above length. Missing and
    // special files count as 0 and stop here too.
    if (stored_file_size(path) <= length) return;
    std::error_code error;
    std::filesystem::resize_file(path, length, error);
}
