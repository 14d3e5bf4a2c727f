// Samples added to the end of a WAV recording, as a save tape takes a signal. A missing or empty
// file (or one started anew) becomes a recording in the format given; an existing one takes
// samples in its own format, which needs its data chunk to be the last thing in the file. The
// file is opened for one append and closed by finish(), which brings the header's sizes up to
// date; an append that fails leaves the file as it was.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "tape/signal/sample_writer.h"
#include "tape/signal/wav_file.h"

namespace tape_signal {

// Why samples cannot be added to the file at path; empty when they can (also when there is no
// such file or it is empty).
std::string check_appendable(const std::string& path);

class WavAppender {
public:
    // start_anew: the file is emptied first.
    WavAppender(const std::string& path, bool start_anew, const WavFormat& fresh_format);
    ~WavAppender();
    WavAppender(const WavAppender&) = delete;
    WavAppender& operator=(const WavAppender&) = delete;

    // Empty when samples can be added; else why not, and nothing is written.
    const std::string& error() const { return failure; }
    const WavFormat& format() const { return wav; }
    // The file's length before the append.
    uint64_t start_bytes() const { return start; }
    // Where the samples go; only while error() is empty.
    SampleWriter& samples() { return *writer; }
    // Flushes, writes the sizes and closes. False when something could not be written: the file
    // is then cut back to its length before.
    bool finish();
    // Closes and cuts the file back to its length before, whatever was put.
    void abandon();

private:
    std::string path;
    std::FILE* file = nullptr;
    WavFormat wav{};
    uint64_t start = 0;
    uint64_t data_offset = 0;
    std::optional<SampleWriter> writer;
    std::string failure;
};

// Cuts a recording back to a length it had after an earlier append, with its sizes to match.
void shorten_recording(const std::string& path, uint64_t bytes);

}  // namespace tape_signal
