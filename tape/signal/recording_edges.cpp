#include "tape/signal/recording_edges.h"

namespace tape_signal {

namespace {

size_t louder_channel(WavReader& wav, float* frames, size_t capacity) {
    if (wav.format().channels == 1) return 0;
    std::array<double, 2> sum{};
    std::array<double, 2> squares{};
    uint64_t count = 0;
    wav.rewind();
    while (const size_t got = wav.read_frames(frames, capacity / 2)) {
        for (size_t i = 0; i < 2 * got; ++i) {
            sum[i % 2] += frames[i];
            squares[i % 2] += double{frames[i]} * frames[i];
        }
        count += got;
    }
    wav.rewind();
    if (count == 0) return 0;
    const auto spread = [&](size_t c) { return squares[c] - sum[c] * sum[c] / static_cast<double>(count); };
    return spread(1) > spread(0) ? 1 : 0;
}

}  // namespace

RecordingEdges::RecordingEdges(WavReader& recording) : wav(recording), detector(recording.format().sample_rate) {
    channel = louder_channel(wav, frames.data(), frames.size());
}

std::optional<SignalEdge> RecordingEdges::next_edge() {
    const size_t channels = wav.format().channels;
    for (;;) {
        if (taken == filled) {
            filled = wav.read_frames(frames.data(), FRAMES_PER_READ);
            taken = 0;
            if (filled == 0) return std::nullopt;
            for (size_t i = 0; i < filled; ++i) samples[i] = frames[i * channels + channel];
        }
        SignalEdge edge{};
        bool found = false;
        taken += detector.find_edge(samples.data() + taken, filled - taken, edge, found);
        if (found) return edge;
    }
}

}  // namespace tape_signal
