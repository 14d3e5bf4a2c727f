#include "tape/signal/wav_file.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "tape/signal/grouped_number.h"

namespace tape_signal {

namespace {

constexpr uint16_t PCM = 0x0001;
constexpr uint16_t EXTENSIBLE = 0xFFFE;
constexpr size_t PLAIN_FORMAT_BYTES = 16;
constexpr size_t EXTENSIBLE_FORMAT_BYTES = 40;
constexpr size_t SUBFORMAT_OFFSET = 24;  // in an extensible format chunk: the GUID, its code first

uint16_t get16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | bytes[1] << 8); }

uint32_t get32(const uint8_t* bytes) { return get16(bytes) | static_cast<uint32_t>(get16(bytes + 2)) << 16; }

void put16(uint8_t*& out, uint32_t value) {
    *out++ = static_cast<uint8_t>(value);
    *out++ = static_cast<uint8_t>(value >> 8);
}

void put32(uint8_t*& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void put_tag(uint8_t*& out, const char (&tag)[5]) {
    std::memcpy(out, tag, 4);
    out += 4;
}

}  // namespace

std::string describe(const WavFormat& format) {
    return grouped(format.sample_rate) + " Hz, " + std::to_string(format.bits) + "-bit " +
           (format.channels == 1 ? "mono" : "stereo");
}

std::array<uint8_t, WAV_HEADER_BYTES> wav_header(const WavFormat& format, uint32_t data_bytes) {
    std::array<uint8_t, WAV_HEADER_BYTES> header{};
    uint8_t* p = header.data();
    put_tag(p, "RIFF");
    put32(p, static_cast<uint32_t>(WAV_HEADER_BYTES - 8 + data_bytes));
    put_tag(p, "WAVE");
    put_tag(p, "fmt ");
    put32(p, PLAIN_FORMAT_BYTES);
    put16(p, PCM);
    put16(p, format.channels);
    put32(p, format.sample_rate);
    put32(p, format.sample_rate * format.frame_bytes());
    put16(p, format.frame_bytes());
    put16(p, format.bits);
    put_tag(p, "data");
    put32(p, data_bytes);
    return header;
}

WavReader::WavReader(const std::string& path) : file(path) {
    failure = file.error();
    if (failure.empty()) failure = read_chunks(path);
    if (failure.empty()) failure = check_format(path);
    if (failure.empty()) frames = data_bytes / wav.frame_bytes();
}

std::string WavReader::read_chunks(const std::string& path) {
    uint8_t riff[12];
    if (file.read(riff, sizeof riff) != sizeof riff || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return path + " is not a WAV file (no RIFF/WAVE header)";
    }
    bool have_format = false;
    std::optional<uint64_t> data_size;
    uint64_t at = sizeof riff;
    while (at + 8 <= file.size() && !(have_format && data_size)) {
        uint8_t chunk[8];
        if (!file.seek(at) || file.read(chunk, sizeof chunk) != sizeof chunk) break;
        const uint32_t size = get32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            uint8_t body[EXTENSIBLE_FORMAT_BYTES] = {};
            const size_t wanted = std::min<size_t>(size, sizeof body);
            if (size < PLAIN_FORMAT_BYTES || file.read(body, wanted) != wanted) {
                return path + ": the format chunk is cut short";
            }
            format_code = get16(body);
            if (format_code == EXTENSIBLE && size >= EXTENSIBLE_FORMAT_BYTES) format_code = get16(body + SUBFORMAT_OFFSET);
            wav.channels = get16(body + 2);
            wav.sample_rate = get32(body + 4);
            block_align = get16(body + 12);
            wav.bits = get16(body + 14);
            have_format = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data_offset = at + 8;
            data_size = size;
        }
        at += 8 + uint64_t{size} + (size & 1);  // chunks are padded to even sizes
    }
    if (!have_format) return path + ": no format chunk";
    if (!data_size) return path + ": no data chunk";
    const uint64_t present = std::min(*data_size, file.size() - std::min(file.size(), data_offset));
    if (present < *data_size) {
        note = "the data chunk claims " + grouped(*data_size) + " bytes, the file holds " + grouped(present);
    }
    data_bytes = present;
    return {};
}

std::string WavReader::check_format(const std::string& path) const {
    if (format_code != PCM) return path + ": not PCM samples (format code " + std::to_string(format_code) + ")";
    if (wav.channels != 1 && wav.channels != 2) {
        return path + ": " + std::to_string(wav.channels) + " channels; only mono and stereo are read";
    }
    if (wav.bits != 8 && wav.bits != 16) {
        return path + ": " + std::to_string(wav.bits) + "-bit samples; only 8 and 16 bits are read";
    }
    if (wav.sample_rate < LOWEST_SAMPLE_RATE || wav.sample_rate > HIGHEST_SAMPLE_RATE) {
        return path + ": " + grouped(wav.sample_rate) + " Hz; only " + grouped(LOWEST_SAMPLE_RATE) + " to " +
               grouped(HIGHEST_SAMPLE_RATE) + " Hz is read";
    }
    if (block_align != wav.frame_bytes()) {
        return path + ": frames of " + std::to_string(block_align) + " bytes do not fit " + describe(wav);
    }
    return {};
}

size_t WavReader::read_frames(float* samples, size_t count) {
    const size_t frame_bytes = wav.frame_bytes();
    size_t done = 0;
    count = static_cast<size_t>(std::min<uint64_t>(count, frames - next_frame));
    if (!failure.empty() || count == 0) return 0;
    if (!positioned && !file.seek(data_offset + next_frame * frame_bytes)) return 0;
    positioned = true;
    while (done < count) {
        const size_t piece = std::min(count - done, raw.size() / frame_bytes);
        const size_t got = file.read(raw.data(), piece * frame_bytes) / frame_bytes;
        const size_t values = got * wav.channels;
        float* out = samples + done * wav.channels;
        if (wav.bits == 8) {
            for (size_t i = 0; i < values; ++i) out[i] = (raw[i] - 128) / 128.0f;
        } else {
            for (size_t i = 0; i < values; ++i) out[i] = static_cast<int16_t>(get16(&raw[2 * i])) / 32768.0f;
        }
        done += got;
        if (got < piece) break;
    }
    next_frame += done;
    return done;
}

}  // namespace tape_signal
