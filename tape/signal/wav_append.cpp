#include "tape/signal/wav_append.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace tape_signal {

namespace {

constexpr uint64_t RIFF_SIZE_OFFSET = 4;
constexpr uint64_t CHUNK_HEADER_BYTES = 8;

struct Recording {
    std::string error;
    WavFormat format{};
    uint64_t data_offset = 0;
};

uint64_t length_of(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return 0;
    const uint64_t length = std::filesystem::file_size(path, error);
    return error ? 0 : length;
}

// A recording samples can be added to: read as any recording is, whole, its samples whole
// frames, and nothing after them.
Recording examine(const std::string& path) {
    const WavReader reader(path);
    if (!reader.error().empty()) return {reader.error()};
    if (!reader.warning().empty()) return {path + ": " + reader.warning()};
    const uint64_t end = reader.data_chunk_offset() + reader.data_chunk_bytes();
    if (end != length_of(path) || reader.data_chunk_bytes() % reader.format().frame_bytes() != 0) {
        return {path + ": its samples do not end the file, so none can be added"};
    }
    return {{}, reader.format(), reader.data_chunk_offset()};
}

bool put32_at(std::FILE* file, uint64_t offset, uint64_t value) {
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, file) == 4;
}

// The RIFF size and the data chunk's size of a recording `total` bytes long.
bool write_sizes(std::FILE* file, uint64_t total, uint64_t data_offset) {
    if (total - CHUNK_HEADER_BYTES > 0xFFFFFFFFull) return false;
    return put32_at(file, RIFF_SIZE_OFFSET, total - CHUNK_HEADER_BYTES) &&
           put32_at(file, data_offset - 4, total - data_offset);
}

}  // namespace

std::string check_appendable(const std::string& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) return {};
    if (!std::filesystem::is_regular_file(status)) return path + " is not a regular file";
    if (length_of(path) == 0) return {};
    return examine(path).error;
}

WavAppender::WavAppender(const std::string& file_path, bool start_anew, const WavFormat& fresh_format)
    : path(file_path), wav(fresh_format) {
    const uint64_t length = start_anew ? 0 : length_of(path);
    if (length > 0) {
        const Recording recording = examine(path);
        failure = recording.error;
        if (!failure.empty()) return;
        wav = recording.format;
        data_offset = recording.data_offset;
    }
    file = std::fopen(path.c_str(), length > 0 ? "r+b" : "wb");
    if (!file) {
        failure = "cannot write " + path + ": " + std::strerror(errno);
        return;
    }
    start = length;
    if (length == 0) {
        const auto header = wav_header(wav, 0);
        data_offset = header.size();
        std::fwrite(header.data(), 1, header.size(), file);
    } else {
        fseeko(file, 0, SEEK_END);
    }
    writer.emplace(file, wav);
}

WavAppender::~WavAppender() {
    if (file) finish();
}

bool WavAppender::finish() {
    if (!file) return false;
    bool ok = writer->finish() && std::fflush(file) == 0;
    const off_t end = ftello(file);
    ok = ok && end >= 0 && write_sizes(file, static_cast<uint64_t>(end), data_offset);
    ok = std::fclose(file) == 0 && ok;
    file = nullptr;
    if (!ok) shorten_recording(path, start);
    return ok;
}

void WavAppender::abandon() {
    if (!file) return;
    std::fclose(file);
    file = nullptr;
    shorten_recording(path, start);
}

void shorten_recording(const std::string& path, uint64_t bytes) {
    std::error_code error;
    if (length_of(path) <= bytes) return;
    std::filesystem::resize_file(path, bytes, error);
    if (error || bytes == 0) return;
    // The sizes as they were: the reader finds the data chunk whatever sizes the header claims.
    const WavReader reader(path);
    if (!reader.error().empty()) return;
    if (std::FILE* file = std::fopen(path.c_str(), "r+b")) {
        write_sizes(file, bytes, reader.data_chunk_offset());
        std::fclose(file);
    }
}

}  // namespace tape_signal
