/*
 * Hops from header to header by their size fields, dropping all starts found once the chain
 * breaks.
 */
#include "tape/record_chain.h"

#include "tape/mzt_image.h"
#include "tape/tape_files.h"

std::vector<uint32_t> chained_record_starts(TapeFile& file, uint32_t tape_size) {
    std::vector<uint32_t> starts;
    uint64_t at = 0;
    while (at < tape_size) {
        if (at + mzt::HEADER_SIZE > tape_size) return {};
        uint8_t size_field[2];
        file.seek(at + mzt::SIZE_OFFSET);
        if (file.read(size_field, sizeof size_field) != sizeof size_field) return {};
        starts.push_back(static_cast<uint32_t>(at));
        at += mzt::HEADER_SIZE + mzt::read_word(size_field);
    }
    // Catches a last block cut short: 300 bytes with a size field of 200 end at 328.
    if (at != tape_size) return {};
    return starts;
}
