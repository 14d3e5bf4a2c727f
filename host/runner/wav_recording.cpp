#include "host/runner/wav_recording.h"

#include <algorithm>
#include <array>

#include "tape/signal/wav_file.h"

namespace runner {

namespace {

// Advances the caller's pointer, so successive calls lay out fields in order.
void put16(uint8_t*& out, uint32_t value) {
    *out++ = static_cast<uint8_t>(value);
    *out++ = static_cast<uint8_t>(value >> 8);
}

}  // namespace

// Closing a tmpfile stream also deletes its file.
WavRecording::~WavRecording() {
    if (spool) std::fclose(spool);
}

std::string WavRecording::open() {
    spool = std::tmpfile();
    return spool ? std::string() : "--audio: cannot create a temporary file for the recording";
}

void WavRecording::append(const int16_t* data, size_t count) {
    if (!spool || spool_failed) return;
    // Little-endian whatever the host, in chunks so that nothing is allocated per call.
    std::array<uint8_t, 512> chunk;
    while (count > 0) {
        // At most 256 samples, two bytes each.
        size_t n = std::min(count, chunk.size() / 2);
        uint8_t* out = chunk.data();
        for (size_t i = 0; i < n; ++i) put16(out, static_cast<uint16_t>(data[i]));
        if (std::fwrite(chunk.data(), 2, n, spool) != n) {
            spool_failed = true;
            return;
        }
        samples += n;
        data += n;
        count -= n;
    }
}

bool WavRecording::write_wav(std::FILE* out, int32_t sample_rate) const {
    uint64_t data_bytes = samples * 2;
    if (!spool || spool_failed || data_bytes > tape_signal::LARGEST_WAV_DATA_BYTES || std::fflush(spool) != 0) {
        return false;
    }

    const tape_signal::WavFormat format{static_cast<uint32_t>(sample_rate), 16, 1};
    const auto header = tape_signal::wav_header(format, static_cast<uint32_t>(data_bytes));
    if (std::fwrite(header.data(), 1, header.size(), out) != header.size()) return false;

    std::rewind(spool);
    std::array<uint8_t, 65536> block;
    for (uint64_t left = data_bytes; left > 0;) {
        size_t n = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
        if (std::fread(block.data(), 1, n, spool) != n || std::fwrite(block.data(), 1, n, out) != n) return false;
        left -= n;
    }
    // Later samples go after the ones just copied.
    return std::fseek(spool, 0, SEEK_END) == 0;
}

}  // namespace runner
