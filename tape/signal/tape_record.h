// One record of a tape: a header block of 128 bytes (as in an MZT image) and its data block,
// or a data block recorded without a header of its own, as programs released in stages have
// their later stages (their loader sets the size and address itself).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "tape/mzt_image.h"

namespace tape_signal {

using RecordHeader = std::array<uint8_t, mzt::HEADER_SIZE>;

struct TapeRecord {
    std::optional<RecordHeader> header;  // none for a data block without a header
    std::vector<uint8_t> data;
    bool operator==(const TapeRecord&) const = default;
};

}  // namespace tape_signal
