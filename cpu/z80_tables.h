// Flag, DAA, block-I/O parity and cycle tables shared by all the instruction sets. Each is built
// at compile time from its rule.
#pragma once

#include <array>
#include <cstdint>

namespace z80_tables {

constexpr uint8_t FLAG_S = 0x80;
constexpr uint8_t FLAG_Z = 0x40;
constexpr uint8_t FLAG_5 = 0x20;
constexpr uint8_t FLAG_H = 0x10;
constexpr uint8_t FLAG_3 = 0x08;
constexpr uint8_t FLAG_PV = 0x04;
constexpr uint8_t FLAG_N = 0x02;
constexpr uint8_t FLAG_C = 0x01;

using ByteTable = std::array<uint8_t, 256>;

extern const ByteTable sz_flags;
extern const ByteTable szp_flags;
extern const ByteTable inc_flags;
extern const ByteTable dec_flags;
extern const ByteTable bit_flags;

// New AF, indexed by A + 256 x C + 512 x H + 1024 x N.
extern const std::array<uint16_t, 2048> daa_table;

// Parity helpers of the block I/O flags: [C AND 3][v AND 3], and one bit per value of B.
extern const std::array<std::array<uint8_t, 4>, 4> blockio_up_table;
extern const std::array<std::array<uint8_t, 4>, 4> blockio_down_table;
extern const ByteTable blockio_b_table;

// Cycles per opcode. Prefix tables include the prefix; conditional instructions carry their
// not-taken count.
extern const ByteTable cycles_main;
extern const ByteTable cycles_cb;
extern const ByteTable cycles_ed;
extern const ByteTable cycles_index;
extern const ByteTable cycles_index_cb;

}  // namespace z80_tables
