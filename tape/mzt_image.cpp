#include "tape/mzt_image.h"

#include <cstring>

namespace mzt {

namespace {
constexpr size_t ENTRY_PREFIX_SIZE = 3;  // address and count
constexpr uint16_t END_OF_LIST = 0xFFFF;
}  // namespace

bool has_patch_list(const uint8_t* header) { return std::memcmp(header + PATCH_MARK_OFFSET, "PAT:", 4) == 0; }

void apply_patch_list(const uint8_t* header, uint8_t* data) {
    if (!has_patch_list(header)) return;
    const uint32_t block_size = read_word(header + SIZE_OFFSET);
    const uint32_t load_address = read_word(header + LOAD_ADDRESS_OFFSET);
    size_t entry = PATCH_LIST_OFFSET;
    while (entry + ENTRY_PREFIX_SIZE <= HEADER_SIZE) {
        const uint32_t address = read_word(header + entry);
        const uint32_t count = header[entry + 2];
        const size_t entry_end = entry + ENTRY_PREFIX_SIZE + count;
        if (address == END_OF_LIST || address < load_address) return;
        const uint32_t offset = address - load_address;
        if (offset + count > block_size || entry_end > HEADER_SIZE) return;
        std::memcpy(data + offset, header + entry + ENTRY_PREFIX_SIZE, count);
        entry = entry_end;
    }
}

}  // namespace mzt
