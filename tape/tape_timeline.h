// The read tape's records as the cassette signal plays them, and where each stands both in the
// MZT image the monitor's instant routines read and in the signal, so that the two share one
// place on the tape: the signal goes on from where a routine left the image, and a routine goes
// on from where the signal has got to.
#pragma once

#include <cstdint>
#include <vector>

#include "tape/signal/signal_player.h"
#include "tape/signal/tape_record.h"

class TapeTimeline {
public:
    // A place in the image as the data recorder keeps it: the offset, and whether the header of
    // the record there has just been read (so that a data read takes that record's data).
    struct ImagePlace {
        uint64_t byte = 0;
        bool header_read = false;
        bool operator==(const ImagePlace&) const = default;
    };

    // The records in the order of the image, each of 128 header bytes and its data there (a
    // record without a header under the made-up one); their data as the machine gets it.
    explicit TapeTimeline(std::vector<tape_signal::TapeRecord> records);
    TapeTimeline(const TapeTimeline&) = delete;
    TapeTimeline& operator=(const TapeTimeline&) = delete;

    // The read signal's level at ns from the tape's start.
    bool high_at(int64_t ns) { return player.high_at(ns); }
    int64_t duration_ns() const { return player.duration_ns(); }

    // Where the signal goes on from after a routine left the image at `at`: a record's start at
    // the start of its signal, a place past its header at its data block's gap, any later place
    // in the record at the record's end.
    int64_t time_of(ImagePlace at) const;
    // Where the routines go on from once the signal has played up to ns: a place up to the start
    // of a header block's tape mark at that record's start; past it (the header under way or
    // read) and up to the data block's mark, the data of that record; later, the next record.
    ImagePlace place_of(int64_t ns) const;

private:
    struct Span {
        uint64_t byte;        // where the record starts in the image
        int64_t start_ns;     // where its signal starts
        int64_t data_ns;      // where its data block starts (its start, without a header block)
        bool has_header;
    };

    const std::vector<tape_signal::TapeRecord> records;
    tape_signal::SignalPlayer player;
    std::vector<Span> spans;
    uint64_t image_bytes = 0;
};
