// The cassette signal as the data recorder puts it on a save tape that is a WAV recording, in
// the recording's own format: a record's header block and data block as the monitor's routines
// write them, with half a second of silence before and after each record (as
// pellanvortix-tape convert records them), and the levels a program wrote on the cassette bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tape/signal/tape_record.h"

namespace save_tape_signal {

// A stretch of one level of the signal written on the cassette bit.
struct LevelRun {
    bool high;
    int64_t ns;
};

// Each answers where the append began in the file, or nothing when it failed or would take the
// file past `largest` bytes (the file is then as it was). anew: the file is emptied first.
std::optional<uint64_t> append_header_block(const std::string& path, bool anew, const tape_signal::RecordHeader& header,
                                            uint64_t largest);
// after_header: the block goes on from its record's header block, with no silence between.
std::optional<uint64_t> append_data_block(const std::string& path, const uint8_t* data, size_t size, bool after_header,
                                          uint64_t largest);
// Runs of levels that go on from `from_ns` into the signal being recorded: each edge lands on
// the sample nearest its time counted from the signal's start, so pieces appended one after
// another never drift.
std::optional<uint64_t> append_levels(const std::string& path, bool anew, const std::vector<LevelRun>& runs,
                                      int64_t from_ns, uint64_t largest);

}  // namespace save_tape_signal
