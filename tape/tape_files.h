// The host files behind the tapes: a file opened and closed within one operation, and the size
// queries and shortening that keep a tape's records whole when a write goes wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

// The largest tape the recorder inserts (2^31 - 1 bytes); writes never take a save tape past it,
// so that every tape it writes can be inserted again.
constexpr uint64_t LARGEST_TAPE_SIZE = (uint64_t{1} << 31) - 1;

class TapeFile {
public:
    // mode is "rb", "wb" or "ab".
    TapeFile(const std::string& path, const char* mode);
    // Bytes in memory read as a file; they must stay unchanged while it is open. No bytes, no file.
    explicit TapeFile(const std::vector<uint8_t>& bytes);
    ~TapeFile();
    TapeFile(const TapeFile&) = delete;
    TapeFile& operator=(const TapeFile&) = delete;

    bool is_open() const { return file != nullptr; }
    // The file's length now, as the open file sees it (for "ab", where appending starts).
    uint64_t length() const;
    void seek(uint64_t offset);
    size_t read(uint8_t* bytes, size_t count);
    bool write(const uint8_t* bytes, size_t count);
    // Flushes and closes; false when buffered bytes could not be written.
    bool close();

private:
    std::FILE* file = nullptr;
};

// Size of a regular file that can be opened for reading; nothing for a missing, unreadable or
// special file.
std::optional<uint64_t> readable_file_size(const std::string& path);
// Length of a regular file, readable or not; 0 for a missing or special file.
uint64_t stored_file_size(const std::string& path);
// True for something that exists but is no regular file (a directory, pipe or device).
bool is_special_file(const std::string& path);
// Cuts a regular file back to length when it is longer; anything else is left alone.
void shorten_file(const std::string& path, uint64_t length);
