// What the data recorder reads of its read tape beside the file's own bytes: for a recording,
// the MZT image of the records decoded from it, which the instant routines read in place of the
// file; for either kind, its records as the cassette signal plays them.
//
// A recording is decoded once, as it goes in, and plays what it held then (decoding takes a
// good fraction of a second for every minute of it). An MZT image's records are read when its
// signal is first asked for, and again whenever its file has changed, as the routines read
// the file afresh each time; an image larger than any real tape (16 MiB) plays no signal.
//
// A recording plays as the exact pulse train of its decoded records, not from its own samples.
// Real recordings differ in level, polarity and offset, carry noise and hum, have rounded edges
// and run a few per cent off speed: the decoder reads through all of that, but a program's own
// loader, timing pulses with its instruction counts and taking the level a fixed time after a
// rise, would read an inverted recording wrong throughout and take noise for edges. The pulse
// train gives every loader the signal of a good tape on a well-set deck, and the records' places
// in it are exact, so that the routines and the signal share one place on the tape. What that
// costs: a recording in a format other than the machine's own gives no records and is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tape/tape_timeline.h"

class ReadTapeContents {
public:
    // Takes the tape at path, a recording by its name (.wav) or else an MZT image. Answers why a
    // recording gives no records (then the tape is noted as holding nothing, so that it is not
    // decoded again and again); empty when all is well.
    std::string take(const std::string& path);
    void clear();

    const std::string& path() const { return tape_path; }
    // Whether the tape taken gave what it holds.
    bool usable() const { return taken; }
    bool is_recording() const { return recording; }
    // A recording's records as an MZT image.
    const std::vector<uint8_t>& recording_image() const { return image; }
    // The records as the signal plays them; nothing when the tape holds none.
    TapeTimeline* timeline();
    // Counts each change of the timeline, so that who keeps it knows when to ask again.
    uint64_t changes() const { return timeline_changes; }

private:
    struct Stamp {
        uint64_t size = 0;
        std::filesystem::file_time_type modified{};
        bool operator==(const Stamp&) const = default;
    };
    static std::optional<Stamp> stamp_of(const std::string& path);
    void read_image_records();

    std::string tape_path;
    bool taken = false;
    bool recording = false;
    std::vector<uint8_t> image;
    std::optional<Stamp> read_from;  // the image file as its records were read
    std::unique_ptr<TapeTimeline> signal;
    uint64_t timeline_changes = 0;
};
