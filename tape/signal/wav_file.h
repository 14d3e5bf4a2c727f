// WAV files of PCM samples: the 44-byte header of the ones written, and a reader that takes a
// recording's samples in pieces, so that a recording of any length is read in bounded memory.
// Read: 8-bit (unsigned) or 16-bit (signed) PCM, mono or stereo, 22,050 to 96,000 Hz, the
// format chunk plain or extensible, other chunks skipped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tape/signal/input_file.h"

namespace tape_signal {

struct WavFormat {
    uint32_t sample_rate = 48'000;
    uint16_t bits = 8;
    uint16_t channels = 1;

    uint32_t frame_bytes() const { return bits / 8u * channels; }
};

constexpr uint32_t LOWEST_SAMPLE_RATE = 22'050;
constexpr uint32_t HIGHEST_SAMPLE_RATE = 96'000;
constexpr size_t WAV_HEADER_BYTES = 44;
// The RIFF size field counts everything after itself in 32 bits.
constexpr uint64_t LARGEST_WAV_DATA_BYTES = 0xFFFFFFFFull - (WAV_HEADER_BYTES - 8);

// "48,000 Hz, 8-bit mono"
std::string describe(const WavFormat& format);

std::array<uint8_t, WAV_HEADER_BYTES> wav_header(const WavFormat& format, uint32_t data_bytes);

class WavReader {
public:
    explicit WavReader(const std::string& path);

    // Empty when the file holds a recording this reads; else why not, naming the file.
    const std::string& error() const { return failure; }
    // Empty, or what is missing from a recording that is read all the same (a data chunk that
    // claims more than the file holds).
    const std::string& warning() const { return note; }
    const WavFormat& format() const { return wav; }
    uint64_t frame_count() const { return frames; }
    double seconds() const { return static_cast<double>(frames) / wav.sample_rate; }
    // Where the data chunk's samples start in the file, and how many bytes of them it holds.
    uint64_t data_chunk_offset() const { return data_offset; }
    uint64_t data_chunk_bytes() const { return data_bytes; }

    // Back to the first frame.
    void rewind() {
        next_frame = 0;
        positioned = false;
    }
    // Up to count frames from the current place into samples (count times the channels, the
    // channels of a frame side by side), each sample from -1 to just under 1. Fewer at the end.
    size_t read_frames(float* samples, size_t count);

private:
    std::string read_chunks(const std::string& path);
    std::string check_format(const std::string& path) const;

    InputFile file;
    WavFormat wav{};
    uint16_t format_code = 0;
    uint16_t block_align = 0;
    uint64_t data_offset = 0;
    uint64_t data_bytes = 0;  // as far as the file holds them
    uint64_t frames = 0;
    uint64_t next_frame = 0;
    bool positioned = false;  // the file stands at next_frame
    std::string failure;
    std::string note;
    std::array<uint8_t, 16384> raw{};
};

}  // namespace tape_signal
