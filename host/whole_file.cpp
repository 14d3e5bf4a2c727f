#include "host/whole_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// "64 MiB" for the limits the program sets, the bytes otherwise.
std::string size_text(uint64_t bytes) {
    constexpr uint64_t mib = uint64_t{1} << 20;
    return bytes % mib == 0 ? std::to_string(bytes / mib) + " MiB" : std::to_string(bytes) + " bytes";
}

// Why a file that exists cannot be a file of ours, or nothing when it is a regular file.
const char* unsuitable_file(const struct stat& status) {
    if (S_ISDIR(status.st_mode)) return "it is a folder, not a file";
    if (!S_ISREG(status.st_mode)) return "it is not a regular file";
    return nullptr;
}

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor(descriptor) {}
    ~Descriptor() {
        if (descriptor >= 0) ::close(descriptor);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return descriptor; }
    // Closes now, answering whether the last writes reached the file.
    bool close() { return ::close(std::exchange(descriptor, -1)) == 0; }

private:
    int descriptor;
};

bool write_all(int descriptor, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return true;
}

// The permissions a new file gets by default.
mode_t new_file_mode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The file the path finally names, so that replacing it keeps a symbolic link a link.
std::string resolved(const std::string& path) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    return error ? path : target.string();
}

// After the rename the new file is in place; flushing the folder makes the rename itself
// durable, and a failure there changes nothing the caller can act on.
void flush_folder_of(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    const std::filesystem::path folder = parent.empty() ? std::filesystem::path(".") : parent;
    const Descriptor descriptor(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.get() >= 0) fsync(descriptor.get());
}

}  // namespace

FileRead read_whole_file(const std::string& path, uint64_t largest_size, std::vector<uint8_t>& bytes,
                         std::string& error) {
    const auto answer = [&](FileRead outcome, const std::string& why) {
        bytes.clear();
        error = "cannot read " + path + ": " + why;
        return outcome;
    };
    const auto refuse = [&](const std::string& why) { return answer(FileRead::refused, why); };
    // Non-blocking, so that a named pipe is refused instead of waiting for a writer.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        if (errno == ENOENT) return answer(FileRead::missing, "there is no such file");
        return refuse(std::strerror(errno));
    }
    struct stat status {};
    if (fstat(file.get(), &status) != 0) return refuse(std::strerror(errno));
    if (const char* why = unsuitable_file(status)) return refuse(why);
    const std::string too_large = "it is larger than " + size_text(largest_size);
    if (static_cast<uint64_t>(status.st_size) > largest_size) return refuse(too_large);

    // Read to the end rather than to the size seen, in case the file grows meanwhile.
    bytes.resize(static_cast<size_t>(status.st_size) + 1);
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > largest_size) return refuse(too_large);
            bytes.resize(std::min<uint64_t>(2 * bytes.size(), largest_size + 1));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return refuse(std::strerror(errno));
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    bytes.resize(filled);
    return FileRead::read;
}

bool write_file_atomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
    const auto fail = [&](const std::string& why) {
        error = "cannot write " + path + ": " + why;
        return false;
    };
    const std::string target = resolved(path);
    struct stat status {};
    const bool exists = stat(target.c_str(), &status) == 0;
    if (exists) {
        if (const char* why = unsuitable_file(status)) return fail(why);
    }
    std::string temporary = target + ".XXXXXX";
    Descriptor file(mkostemp(temporary.data(), O_CLOEXEC));
    if (file.get() < 0) return fail(std::strerror(errno));
    const mode_t mode = exists ? status.st_mode & 07777 : new_file_mode();
    const bool replaced = fchmod(file.get(), mode) == 0 && write_all(file.get(), bytes) && fsync(file.get()) == 0 &&
                          file.close() && rename(temporary.c_str(), target.c_str()) == 0;
    if (!replaced) {
        const int why = errno;
        unlink(temporary.c_str());
        return fail(std::strerror(why));
    }
    flush_folder_of(target);
    return true;
}
