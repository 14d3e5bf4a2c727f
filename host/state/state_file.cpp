#include "host/state/state_file.h"

// Iterator algorithms, not std::ranges ones: the libc++ of Debian's emscripten, which builds the
// page, has none of those.
#include <algorithm>

#include "host/sha256.h"
#include "host/whole_file.h"

namespace state {

namespace {

constexpr std::array<uint8_t, 8> MAGIC = {'P', 'V', 'S', 'T', 'A', 'T', 'E', 0x1A};
// The header besides the version text: magic, format version, header length, the version
// text's length, the two hashes, the time.
constexpr uint64_t FIXED_HEADER_SIZE = 8 + 4 + 4 + 4 + 32 + 32 + 8;
constexpr uint64_t SECTION_COUNT_SIZE = 4;
// A section's id and length.
constexpr uint64_t SECTION_HEAD_SIZE = 4 + 4;
constexpr size_t CHECKSUM_SIZE = 32;

// Fills a buffer of the size it will take from the front.
class Filler {
public:
    explicit Filler(std::vector<uint8_t>& out) : out(out) {}

    void bytes(std::span<const uint8_t> bytes) {
        std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        at += bytes.size();
    }
    void text(const std::string& text) { bytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()}); }
    void little_endian(uint64_t value, size_t count) {
        for (size_t i = 0; i < count; ++i) out[at++] = static_cast<uint8_t>(value >> (8 * i));
    }
    // Lengths and counts are below 4 GiB (state_file.h).
    void u32(size_t value) { little_endian(value, 4); }
    size_t filled() const { return at; }

private:
    std::vector<uint8_t>& out;
    size_t at = 0;
};

// Takes the bytes apart from the front; the caller asks has() before each take.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : rest(bytes) {}

    bool has(uint64_t count) const { return count <= rest.size(); }
    size_t left() const { return rest.size(); }
    std::span<const uint8_t> take(size_t count) {
        const std::span<const uint8_t> taken = rest.first(count);
        rest = rest.subspan(count);
        return taken;
    }
    uint64_t little_endian(size_t count) {
        uint64_t value = 0;
        const std::span<const uint8_t> bytes = take(count);
        for (size_t i = 0; i < count; ++i) value |= uint64_t{bytes[i]} << (8 * i);
        return value;
    }
    uint32_t u32() { return static_cast<uint32_t>(little_endian(4)); }

private:
    std::span<const uint8_t> rest;
};

std::optional<StateFile> refuse(std::string& error, std::string why) {
    error = std::move(why);
    return std::nullopt;
}

}  // namespace

std::vector<uint8_t> encode(const StateFile& file) {
    size_t size = FIXED_HEADER_SIZE + file.program_version.size() + SECTION_COUNT_SIZE + CHECKSUM_SIZE;
    for (const Section& section : file.sections) size += SECTION_HEAD_SIZE + section.bytes.size();
    std::vector<uint8_t> out(size);
    Filler put(out);
    put.bytes(MAGIC);
    put.u32(FORMAT_VERSION);
    put.u32(FIXED_HEADER_SIZE + file.program_version.size());
    put.u32(file.program_version.size());
    put.text(file.program_version);
    put.bytes(file.monitor_rom_sha256);
    put.bytes(file.font_rom_sha256);
    put.little_endian(static_cast<uint64_t>(file.saved_at_unix_seconds), 8);
    put.u32(file.sections.size());
    for (const Section& section : file.sections) {
        put.u32(section.id);
        put.u32(section.bytes.size());
        put.bytes(section.bytes);
    }
    put.bytes(sha256(std::span(out).first(put.filled())));
    return out;
}

std::optional<StateFile> decode(std::span<const uint8_t> bytes, std::string& error) {
    const std::string cut_short = "the state file is cut short";
    if (bytes.empty()) return refuse(error, "the state file is empty");
    const size_t magic_seen = std::min(bytes.size(), MAGIC.size());
    if (!std::equal(MAGIC.begin(), MAGIC.begin() + magic_seen, bytes.begin())) {
        return refuse(error, "not a Pellanvortix state file");
    }
    Cursor in(bytes.subspan(magic_seen));
    if (magic_seen < MAGIC.size() || !in.has(4)) return refuse(error, cut_short);
    // The version comes first: the rest of a file of another version may be laid out otherwise.
    if (const uint32_t version = in.u32(); version != FORMAT_VERSION) {
        return refuse(error, "a state file of format version " + std::to_string(version) +
                                 "; this program reads version " + std::to_string(FORMAT_VERSION));
    }

    StateFile file;
    if (!in.has(8)) return refuse(error, cut_short);
    const uint32_t header_length = in.u32();
    const uint32_t version_length = in.u32();
    if (!in.has(version_length)) return refuse(error, cut_short);
    if (header_length != FIXED_HEADER_SIZE + version_length) {
        return refuse(error, "the state file is damaged (its header length does not match its fields)");
    }
    const std::span<const uint8_t> version_text = in.take(version_length);
    file.program_version.assign(version_text.begin(), version_text.end());
    if (!in.has(32 + 32 + 8 + SECTION_COUNT_SIZE)) return refuse(error, cut_short);
    const std::span<const uint8_t> monitor_hash = in.take(32);
    std::copy(monitor_hash.begin(), monitor_hash.end(), file.monitor_rom_sha256.begin());
    const std::span<const uint8_t> font_hash = in.take(32);
    std::copy(font_hash.begin(), font_hash.end(), file.font_rom_sha256.begin());
    file.saved_at_unix_seconds = static_cast<int64_t>(in.little_endian(8));

    // Each section takes at least its id and length, so a count the rest cannot hold is refused
    // before anything is allocated for it.
    const uint32_t section_count = in.u32();
    if (!in.has(uint64_t{section_count} * SECTION_HEAD_SIZE + CHECKSUM_SIZE)) return refuse(error, cut_short);
    file.sections.reserve(section_count);
    for (uint32_t i = 0; i < section_count; ++i) {
        if (!in.has(SECTION_HEAD_SIZE)) return refuse(error, cut_short);
        Section& section = file.sections.emplace_back();
        section.id = in.u32();
        const uint32_t length = in.u32();
        if (!in.has(length)) return refuse(error, cut_short);
        const std::span<const uint8_t> content = in.take(length);
        section.bytes.assign(content.begin(), content.end());
    }

    if (!in.has(CHECKSUM_SIZE)) return refuse(error, cut_short);
    if (in.left() > CHECKSUM_SIZE) return refuse(error, "the state file is damaged (it goes on after its checksum)");
    const Sha256Digest checksum = sha256(bytes.first(bytes.size() - CHECKSUM_SIZE));
    const std::span<const uint8_t> recorded = in.take(CHECKSUM_SIZE);
    if (!std::equal(recorded.begin(), recorded.end(), checksum.begin(), checksum.end())) {
        return refuse(error, "the state file is damaged (its checksum does not match)");
    }
    return file;
}

std::optional<std::vector<uint8_t>> read_state_file(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    if (read_whole_file(path, LARGEST_STATE_FILE, bytes, error) != FileRead::read) return std::nullopt;
    if (bytes.empty()) {
        error = "cannot read " + path + ": the file is empty";
        return std::nullopt;
    }
    return bytes;
}

}  // namespace state
