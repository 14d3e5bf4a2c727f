// A user's file read or written whole. A read takes only a regular file of bounded size and
// never waits on a named pipe; a write replaces the file in one step or leaves it as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class FileRead { read, missing, refused };

// Reads the regular file at path into bytes. Anything else (a missing file, a folder, a pipe,
// a device, a file larger than largest_size bytes, a failed read) is not read: bytes is then
// empty and error says why in one line that names the file.
FileRead read_whole_file(const std::string& path, uint64_t largest_size, std::vector<uint8_t>& bytes,
                         std::string& error);

// Replaces the file at path with bytes: they go to a temporary file in the same folder, which is
// flushed to the disk and then renamed over the file, so the file holds either its old bytes or
// all the new ones, whatever fails (a full disk, a file-size limit, a folder that cannot be
// written). A symbolic link stays a link and the file its permissions. False when the file was
// not replaced, with error naming the file and saying why; no temporary file is left. The
// folder must exist: it is not created.
bool write_file_atomically(const std::string& path, std::span<const uint8_t> bytes, std::string& error);
