// The edges of a WAV recording's tape signal, read from the file piece by piece. A stereo
// recording is read from its louder channel (the one with the larger swing about its mean),
// found in a first pass over the file.
#pragma once

#include <array>
#include <cstddef>

#include "tape/signal/edge_detector.h"
#include "tape/signal/wav_file.h"

namespace tape_signal {

class RecordingEdges final : public EdgeSource {
public:
    // The recording must have opened without error; it is read from its first frame.
    explicit RecordingEdges(WavReader& recording);

    std::optional<SignalEdge> next_edge() override;

private:
    static constexpr size_t FRAMES_PER_READ = 4096;

    WavReader& wav;
    size_t channel = 0;
    EdgeDetector detector;
    std::array<float, 2 * FRAMES_PER_READ> frames{};
    std::array<float, FRAMES_PER_READ> samples{};
    size_t filled = 0;
    size_t taken = 0;
};

}  // namespace tape_signal
