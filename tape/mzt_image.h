// The layout of an MZT record's 128-byte header and its optional patch list.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mzt {

constexpr size_t HEADER_SIZE = 128;
constexpr size_t MONITOR_PART_SIZE = 32;  // the part of a header the monitor sees
constexpr size_t ATTRIBUTE_OFFSET = 0x00;
constexpr size_t NAME_OFFSET = 0x01;
constexpr size_t NAME_SIZE = 17;  // padded with NAME_END
constexpr uint8_t NAME_END = 0x0D;
constexpr size_t SIZE_OFFSET = 0x12;
constexpr size_t LOAD_ADDRESS_OFFSET = 0x14;
constexpr size_t EXEC_ADDRESS_OFFSET = 0x16;
constexpr size_t COMMENT_OFFSET = 0x18;
constexpr size_t PATCH_MARK_OFFSET = 0x40;
constexpr size_t PATCH_LIST_OFFSET = 0x44;

inline uint16_t read_word(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

// True when the header carries "PAT:" in front of a patch list.
bool has_patch_list(const uint8_t* header);

// If header carries "PAT:", overwrites parts of its data block (at least 65,535 bytes of room)
// as the list says. The list ends at address 0xFFFF, at an entry below the load address or
// reaching past the block, and at an entry that would run past the header.
void apply_patch_list(const uint8_t* header, uint8_t* data);

}  // namespace mzt
