// Takes a fuzz input apart from the front: bytes, numbers and sizes, each 0 once the input is
// used up, so that every input, however short, means something.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace fuzz {

class ByteReader {
public:
    ByteReader(const uint8_t* bytes, size_t count) : next(bytes), left(count) {}

    uint8_t byte() {
        if (left == 0) return 0;
        --left;
        return *next++;
    }
    uint16_t word() {
        const uint8_t low = byte();
        return static_cast<uint16_t>(low | byte() << 8);
    }
    // A 16-bit length or address: with the top bit of the first byte set, one of the values
    // around the limits that matter (the header's size, the monitor's part of it, 64 KB), so
    // that the fuzzer reaches them at once; otherwise the next 15 bits as they are.
    uint16_t size() {
        static constexpr std::array<uint16_t, 16> limits = {
            0, 1, 31, 32, 33, 127, 128, 129, 0x10F0, 0x1100, 0x7FFF, 0x8000, 0xFF7F, 0xFF80, 0xFFFE, 0xFFFF};
        const uint8_t first = byte();
        const uint8_t second = byte();
        if (first & 0x80) return limits[second % limits.size()];
        return static_cast<uint16_t>(first << 8 | second);
    }

    const uint8_t* rest() const { return next; }
    size_t rest_size() const { return left; }

private:
    const uint8_t* next;
    size_t left;
};

}  // namespace fuzz
