// The --audio recording: every sample the sound synthesis writes, spooled to an anonymous
// temporary file as it comes and written out as a mono 16-bit PCM WAV file at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace runner {

class WavRecording {
public:
    WavRecording() = default;
    ~WavRecording();
    WavRecording(const WavRecording&) = delete;
    WavRecording& operator=(const WavRecording&) = delete;

    // Answers an error message when no temporary file can be made.
    std::string open();
    void append(const int16_t* samples, size_t count);
    // Writes the header and every sample recorded so far to out.
    bool write_wav(std::FILE* out, int32_t sample_rate) const;

    uint64_t sample_count() const { return samples; }

private:
    std::FILE* spool = nullptr;
    uint64_t samples = 0;
    bool spool_failed = false;
};

}  // namespace runner
