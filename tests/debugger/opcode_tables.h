// Every opcode of the seven tables (unprefixed, CB, ED, DD, FD, DDCB, FDCB), each followed by
// operand bytes, for the tests that hold the disassembler against outside tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct OpcodeBytes {
    std::string table;
    std::vector<uint8_t> bytes;  // more than the instruction needs
};

// low and high fill the operands: a displacement or byte is low, a word is high:low. DDCB and
// FDCB take low as their displacement, before the opcode.
inline std::vector<OpcodeBytes> every_opcode(uint8_t low, uint8_t high) {
    struct Table {
        const char* name;
        std::vector<uint8_t> prefix;
    };
    const std::vector<Table> tables = {{"", {}},           {"CB", {0xCB}},       {"ED", {0xED}},      {"DD", {0xDD}},
                                       {"FD", {0xFD}},     {"DDCB", {0xDD, 0xCB}}, {"FDCB", {0xFD, 0xCB}}};
    std::vector<OpcodeBytes> all;
    for (const Table& table : tables) {
        for (int op = 0; op < 256; ++op) {
            std::vector<uint8_t> bytes = table.prefix;
            if (bytes.size() == 2) bytes.push_back(low);
            bytes.push_back(static_cast<uint8_t>(op));
            for (uint8_t operand : {low, high, uint8_t{0x00}}) bytes.push_back(operand);
            all.push_back({table.name, bytes});
        }
    }
    return all;
}

inline std::string hex_bytes(const std::vector<uint8_t>& bytes, size_t count) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < count && i < bytes.size(); ++i) {
        if (i > 0) text += ' ';
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return text;
}
