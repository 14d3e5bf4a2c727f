#include "host/runner/machine_readout.h"

#include "bus/memory.h"

namespace runner {

namespace {
constexpr size_t text_columns = 40;
constexpr size_t text_rows = 25;
}  // namespace

std::vector<uint8_t> peek_memory(const MEMORY& memory, uint32_t address, uint32_t length) {
    std::vector<uint8_t> bytes(length);
    for (uint32_t i = 0; i < length; ++i) bytes[i] = memory.peek(static_cast<uint16_t>(address + i));
    return bytes;
}

std::string hex_lines(const uint8_t* bytes, size_t count, size_t per_line) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
        // The last byte also ends its line, even a short one. per_line must not be 0.
        text += (i + 1) % per_line == 0 || i + 1 == count ? '\n' : ' ';
    }
    return text;
}

std::string text_screen(const MEMORY& memory) {
    return hex_lines(memory.text_vram.data(), text_columns * text_rows, text_columns);
}

}  // namespace runner
