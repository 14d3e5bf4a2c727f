#include "tape/signal/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tape_signal {

InputFile::InputFile(const std::string& path) {
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        failure = "cannot open " + path + ": " + std::strerror(errno);
        return;
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        failure = path + " is not a regular file";
        return;
    }
    file = fdopen(descriptor, "rb");
    if (!file) {
        failure = "cannot open " + path + ": " + std::strerror(errno);
        ::close(descriptor);
        return;
    }
    length = static_cast<uint64_t>(status.st_size);
}

InputFile::~InputFile() {
    if (file) std::fclose(file);
}

bool InputFile::seek(uint64_t offset) {
    return file && fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
}

size_t InputFile::read(uint8_t* bytes, size_t count) { return file ? std::fread(bytes, 1, count, file) : 0; }

}  // namespace tape_signal
