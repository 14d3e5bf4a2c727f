// What can make a file write fail part-way, made to happen in a test: a file-size limit on the
// test's own process, a small filesystem filled up, and a folder made read-only (the mounts
// only for a process that may mount, which is root).
#pragma once

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Lets this process's files grow only to limit bytes; writes beyond it fail part-way with
// EFBIG, as under the programs, which ignore SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous_handler = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, previous_handler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved{};
    sighandler_t previous_handler = nullptr;
};

// Mounts need a mount namespace of the test's own, so that none outlives it; only a process
// that may mount (root) gets one.
inline bool may_mount() {
    static const bool allowed = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return allowed;
}

class Mount {
public:
    Mount(const std::filesystem::path& at, const char* type, const char* source, unsigned long flags,
          const char* options)
        : target(at), mounted(mount(source, at.c_str(), type, flags, options) == 0) {}
    ~Mount() {
        if (mounted) umount2(target.c_str(), MNT_DETACH);
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    bool ok() const { return mounted; }

private:
    std::filesystem::path target;
    bool mounted;
};

// A small filesystem of its own, at `at`.
inline std::unique_ptr<Mount> small_filesystem(const std::filesystem::path& at, const std::string& size) {
    std::filesystem::create_directories(at);
    return std::make_unique<Mount>(at, "tmpfs", "tmpfs", 0, ("size=" + size).c_str());
}

// The folder made read-only where it is, with what it holds: a bind mount of itself, remounted
// read-only. Nothing when that fails.
inline std::unique_ptr<Mount> read_only_folder(const std::filesystem::path& folder) {
    auto bound = std::make_unique<Mount>(folder, nullptr, folder.c_str(), MS_BIND, nullptr);
    if (!bound->ok() || mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        return nullptr;
    }
    return bound;
}

// Fills the filesystem that holds `folder` to its last byte.
inline void fill_up(const std::filesystem::path& folder) {
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::vector<char> block(512, 0x55);
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) filler.flush();
    filler.clear();
    for (char one = 0; filler.write(&one, 1) && filler.flush();) {
    }
}
