// Opening a tape file for reading: a regular file only, so that a named pipe or a device given
// by mistake is refused with a message instead of blocking the open or being read forever.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace tape_signal {

class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Empty when the file is open; else why it is not, naming the file.
    const std::string& error() const { return failure; }
    uint64_t size() const { return length; }

    bool seek(uint64_t offset);
    // Reads up to count bytes; fewer only at the file's end or on a read fault.
    size_t read(uint8_t* bytes, size_t count);

private:
    std::FILE* file = nullptr;
    uint64_t length = 0;
    std::string failure;
};

}  // namespace tape_signal
