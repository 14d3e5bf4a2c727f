// The samples of a tape signal written to a WAV file's data: the two levels of a pulse at full
// scale and the silence between signals, every channel of a frame alike, through a fixed buffer,
// little-endian whatever the host.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "tape/signal/signal_edge.h"
#include "tape/signal/wav_file.h"

namespace tape_signal {

enum class Level : uint8_t { low, high, silence };

// The sample (counted from the signal's start) an edge at this time lands on.
uint64_t sample_at(int64_t ns, uint32_t sample_rate);

class SampleWriter {
public:
    // format: 8 or 16 bits, one or two channels.
    SampleWriter(std::FILE* file, const WavFormat& format);

    // count frames of the level.
    void put(Level level, uint64_t count);
    // A signal from its start up to end_ns: each edge before it on the sample nearest its time,
    // the level before the first one low.
    void put_signal(EdgeSource& edges, int64_t end_ns);
    // Flushes; false when any write failed.
    bool finish();

private:
    void flush();

    std::FILE* out;
    WavFormat format;
    // A multiple of every frame size (1, 2 and 4 bytes), so a frame never straddles a flush.
    std::array<uint8_t, 8192> buffer{};
    size_t used = 0;
    bool ok = true;
};

}  // namespace tape_signal
