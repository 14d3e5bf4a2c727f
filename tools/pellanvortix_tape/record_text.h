// A record as info lists it: the header's name, attribute, size and addresses, or what stands
// in their place for a data block without a header.
#pragma once

#include <string>

#include "tape/signal/tape_record.h"

namespace tape_tool {

// The name up to its first 0D: printable ASCII as it is, any other byte (and " and \) as \xHH.
std::string name_text(const tape_signal::RecordHeader& header);

// "\"NAME\" attribute 01, 300 bytes, load 1200, exec 1200"
std::string header_text(const tape_signal::RecordHeader& header);

// "data block without a header, 32 bytes"
std::string data_only_text(size_t size);

// The header's text, or the data block's.
std::string record_text(const tape_signal::TapeRecord& record);

}  // namespace tape_tool
