// A fresh directory under the system's temporary directory, removed with everything in it.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Replaces the file's content with bytes.
inline void write_bytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The file's content; empty when it cannot be read.
inline std::vector<uint8_t> read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pellanvortix-test-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so it needs a writable buffer; path stays
        // empty if it fails.
        if (char* created = mkdtemp(pattern.data())) path = created;
    }
    ~TemporaryDirectory() {
        std::error_code ignored;
        // The error_code form reports failure without throwing, which a destructor must not do.
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    // A copy would delete the same directory while the other object still used it.
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    std::string file(const std::string& name) const { return (path / name).string(); }

    void write(const std::string& name, const std::vector<uint8_t>& bytes) const { write_bytes(path / name, bytes); }
    void write(const std::string& name, const std::string& text) const {
        write(name, std::vector<uint8_t>(text.begin(), text.end()));
    }

    std::vector<uint8_t> read(const std::string& name) const { return read_bytes(path / name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(path / name); }

    std::filesystem::path path;
};
