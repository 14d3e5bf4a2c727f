// What a program writes on the cassette write bit while the motor runs with no read tape in,
// put on the save tape: its edges at their emulated times, every stretch where the level stays
// unchanged longer than LONGEST_STRETCH_NS cut down to that, so that a program that writes
// nothing adds nothing and a pause between blocks costs no tape. A save tape that is a
// recording takes the levels as samples; an MZT image takes the records decoded from them, each
// as soon as it is whole.
//
// A recording under way is not part of a machine's state: a state loaded ends it, and the block
// being written then is lost to an MZT save tape.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tape/save_tape_signal.h"
#include "tape/signal/record_decoder.h"

class DataRecorder;

class SignalRecording {
public:
    // Long enough for any pulse, short enough that a pause takes next to nothing.
    static constexpr int64_t LONGEST_STRETCH_NS = 100'000'000;

    explicit SignalRecording(DataRecorder& recorder);

    bool active() const { return running; }
    // The motor started with the bit at level.
    void start(int64_t now_ns, bool level);
    void edge(int64_t now_ns, bool level);
    // Puts what is left onto the tape; the recording is over.
    void stop(int64_t now_ns);

private:
    // The level so far held until now, as far as it is recorded.
    void hold_until(int64_t now_ns);
    void flush();
    void report(const std::string& why);

    DataRecorder& recorder;
    bool running = false;
    bool level = false;
    bool changed = false;  // an edge has come since the start
    int64_t last_change_ns = 0;
    int64_t recorded_ns = 0;  // the signal recorded so far
    bool reported = false;    // a fault said already
    // Onto a recording: the runs not written yet, which go on from pending_from_ns.
    bool onto_recording = false;
    std::vector<save_tape_signal::LevelRun> pending;
    int64_t pending_from_ns = 0;
    // Onto an image.
    std::optional<tape_signal::RecordDecoder> decoder;
};
