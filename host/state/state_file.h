// The save-state file: a container of sections, each the bytes one part of the program saved,
// with what the state ran with (the program's version, the ROM images' hashes) and a checksum.
// The layout is described in host/state/FORMAT.md.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace state {

// The layout this program writes and the only one it reads.
constexpr uint32_t FORMAT_VERSION = 1;
// The largest state file read_state_file takes; a state is a few hundred kilobytes.
constexpr uint64_t LARGEST_STATE_FILE = uint64_t{64} << 20;

struct Section {
    uint32_t id = 0;
    std::vector<uint8_t> bytes;

    bool operator==(const Section&) const = default;
};

struct StateFile {
    std::string program_version;
    std::array<uint8_t, 32> monitor_rom_sha256{}, font_rom_sha256{};
    int64_t saved_at_unix_seconds = 0;
    // In the order written; an id this program does not know is kept, not dropped.
    std::vector<Section> sections;

    bool operator==(const StateFile&) const = default;
};

// The file's bytes; its version text, each section and the number of sections are below 4 GiB
// (a state is far smaller).
std::vector<uint8_t> encode(const StateFile& file);

// The state file in bytes, or nothing when they are not a whole, undamaged state file of this
// format version; error then says why in one line. Reads no byte outside bytes and allocates
// no more than they can hold. What decodes encodes again to exactly the same bytes.
std::optional<StateFile> decode(std::span<const uint8_t> bytes, std::string& error);

// The bytes of the state file at path, for decode; nothing for a missing, empty or special
// file or one over LARGEST_STATE_FILE, with error naming the file and saying why.
std::optional<std::vector<uint8_t>> read_state_file(const std::string& path, std::string& error);

}  // namespace state
