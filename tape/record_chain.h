// Where the records of a tape begin. A tape chains when the size field of each header leads
// exactly to the next header or to the tape's end; only then are record boundaries known.
#pragma once

#include <cstdint>
#include <vector>

class TapeFile;

// The offsets of the tape's headers in order, or nothing when the records do not chain.
std::vector<uint32_t> chained_record_starts(TapeFile& file, uint32_t tape_size);
