// The save-state file's reader over any bytes; then a state file described by the same bytes,
// encoded, read back and read again with one byte changed:
//   byte 0       the version text's length, up to 15, then the text
//   2 x 32 bytes the two ROM images' hashes, 8 bytes the time
//   1 byte       the number of sections, up to 7; each: a 4-byte id, a 2-byte length (up to
//                1023), the content
//   2 + 1 bytes  where the changed byte is (taken modulo the file's size) and what is xored
//                into it (never 0)
// What must hold: whatever the bytes, the reader answers a file or one line saying why not; a
// file that reads encodes to exactly the bytes read; an encoded file reads as it was, and with
// any byte changed it is refused or reads as the same file: never as another.
#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/targets.h"
#include "host/state/state_file.h"

namespace fuzz {

namespace {

uint32_t u32_of(ByteReader& in) {
    const uint16_t low = in.word();
    return uint32_t{in.word()} << 16 | low;
}

state::StateFile described_file(ByteReader& in) {
    state::StateFile file;
    for (size_t length = in.byte() % 16; length > 0; --length) file.program_version += static_cast<char>(in.byte());
    for (uint8_t& byte : file.monitor_rom_sha256) byte = in.byte();
    for (uint8_t& byte : file.font_rom_sha256) byte = in.byte();
    const uint32_t low_time = u32_of(in);
    file.saved_at_unix_seconds = static_cast<int64_t>(uint64_t{u32_of(in)} << 32 | low_time);
    for (size_t sections = in.byte() % 8; sections > 0; --sections) {
        state::Section& section = file.sections.emplace_back();
        section.id = u32_of(in);
        section.bytes.resize(in.word() % 1024);
        for (uint8_t& byte : section.bytes) byte = in.byte();
    }
    return file;
}

}  // namespace

int run_state_file_input(const uint8_t* bytes, size_t count) {
    const std::span<const uint8_t> input(bytes, count);
    std::string error;
    if (const std::optional<state::StateFile> file = state::decode(input, error)) {
        check(std::ranges::equal(state::encode(*file), input), "a file that reads encodes to the same bytes");
    } else {
        check(!error.empty() && error.find('\n') == std::string::npos, "a refusal says why in one line");
    }

    ByteReader in(bytes, count);
    const state::StateFile described = described_file(in);
    std::vector<uint8_t> encoded = state::encode(described);
    check(state::decode(encoded, error) == described, "an encoded file reads as it was");
    const uint16_t position = in.word();
    encoded[position % encoded.size()] ^= static_cast<uint8_t>(in.byte() | 1);
    const std::optional<state::StateFile> changed = state::decode(encoded, error);
    check(!changed || *changed == described, "a file with a byte changed is refused, never misread");
    return 0;
}

}  // namespace fuzz
