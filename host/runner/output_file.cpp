/*
 * Writes output files so that a failure leaves an existing regular file as it was. The content
 * goes to a temporary file beside the target, which takes the target's name only once everything
 * has been written. Existing targets that are not regular files are written directly. Functions
 * answer an empty string on success, else a message.
 */
#include "host/runner/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace runner {

namespace fs = std::filesystem;

namespace {

std::string failure(const std::string& path, int error_number) {
    return "cannot write " + path + ": " + std::strerror(error_number);
}

// For targets such as a device or a pipe, which a rename would replace with an ordinary file.
std::string write_in_place(const std::string& path, const std::function<bool(std::FILE*)>& fill) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return failure(path, errno);
    bool written = fill(file);
    // Closed even when fill fails; buffered data may be written only now, so the result counts as
    // well.
    bool closed = std::fclose(file) == 0;
    return written && closed ? std::string() : failure(path, EIO);
}

// The file the name finally refers to, so that replacing it keeps a symbolic link a link.
std::string resolved(const std::string& path) {
    std::error_code error;
    fs::path target = fs::canonical(path, error);
    // A file that does not exist yet cannot be resolved, so its path is used as given.
    return error ? path : target.string();
}

mode_t new_file_mode() {
    // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives mode
    // 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

std::string check_output_path(const std::string& path) {
    std::error_code error;
    if (fs::is_directory(path, error)) return path + " is a directory";
    fs::path directory = fs::path(path).parent_path();
    // A bare name such as "out.txt" has no parent part and belongs to the current directory.
    if (directory.empty()) directory = ".";
    if (!fs::is_directory(directory, error)) return "no directory " + directory.string() + " for " + path;
    return {};
}

std::string write_output_file(const std::string& path, const std::function<bool(std::FILE*)>& fill) {
    std::error_code error;
    std::string target = resolved(path);
    auto status = fs::status(target, error);
    if (fs::exists(status) && !fs::is_regular_file(status)) return write_in_place(target, fill);

    mode_t mode = fs::exists(status) ? static_cast<mode_t>(status.permissions()) : new_file_mode();
    // Kept in the target's own directory because rename cannot cross file systems. mkstemp fills
    // in the X's in place, so the string then names the real file.
    std::string temporary = target + ".XXXXXX";
    int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) return failure(path, errno);
    // mkstemp creates the file for its owner alone; this gives it the old file's mode or the usual
    // one for a new file.
    fchmod(descriptor, mode);
    std::FILE* file = fdopen(descriptor, "wb");
    if (!file) {
        // Saved first, since close and unlink may change errno.
        int saved = errno;
        close(descriptor);
        unlink(temporary.c_str());
        return failure(path, saved);
    }
    // Lets a fill that fails without setting errno be reported as EIO rather than with a stale
    // error.
    errno = 0;
    bool written = fill(file);
    // fflush hands stdio's buffer to the system and fsync then forces it to disk, both before the
    // rename.
    bool flushed = std::fflush(file) == 0 && fsync(descriptor) == 0;
    bool closed = std::fclose(file) == 0;
    // The rename is tried only when each earlier step succeeded; otherwise the temporary file is
    // removed.
    if (!written || !flushed || !closed || std::rename(temporary.c_str(), target.c_str()) != 0) {
        int saved = errno ? errno : EIO;
        unlink(temporary.c_str());
        return failure(path, saved);
    }
    return {};
}

}  // namespace runner
