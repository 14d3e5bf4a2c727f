// MZT images as records: a reader that takes one record at a time, so that an image of any
// size is read in bounded memory, and the writer.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "tape/signal/input_file.h"
#include "tape/signal/tape_record.h"

namespace tape_signal {

class MztReader {
public:
    explicit MztReader(const std::string& path);

    // Empty while all is well; else what is wrong and where, naming the file.
    const std::string& error() const { return failure; }
    // The next record; false at the image's end, and on a fault (error() then says it). An
    // empty file is a fault: it holds no record.
    bool next(TapeRecord& record);

private:
    std::string path;
    InputFile file;
    uint64_t at = 0;
    size_t count = 0;
    std::string failure;
};

// A data block without a header of its own is kept in an MZT image under a header made up for
// it: attribute 0, no name, the block's size, load and execution address 0, and DATA_ONLY_MARK
// where the comment starts. Read back, the made-up header goes again.
constexpr char DATA_ONLY_MARK[] = "DATA BLOCK ONLY";
RecordHeader data_only_header(uint16_t size);
bool is_data_only_header(const RecordHeader& header);
// The header a record stands under in an MZT image: its own, or the made-up one.
RecordHeader image_header(const TapeRecord& record);

bool write_mzt_record(std::FILE* out, const TapeRecord& record);

// The data as the machine gets it from the recorder: with the header's patch list, if it
// carries one (mzt::has_patch_list), applied.
void apply_patch_list(TapeRecord& record);

}  // namespace tape_signal
