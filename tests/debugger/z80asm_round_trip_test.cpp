// The disassembly assembled back with Debian's z80asm gives the bytes it came from, for every
// opcode of the seven tables, with symbols in the operands. The forms z80asm 1.8 does not give
// back are listed below with the reason; the oracle test (disassembler_oracle_test.cpp) checks
// them against z80ex alone, and this one that z80asm indeed does not give them back, so the list
// stays true for the z80asm at hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/disassembler.h"
#include "tests/debugger/opcode_tables.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"

namespace {

constexpr uint16_t origin = 0x8000;

struct NotGivenBack {
    const char* tables;  // the tables it is in, "DD FD", "DDCB FDCB" or "ED"
    bool (*opcode)(uint8_t op);
    const char* reason;
};

bool is_one_of(uint8_t op, std::initializer_list<uint8_t> opcodes) {
    return std::find(opcodes.begin(), opcodes.end(), op) != opcodes.end();
}

const std::vector<NotGivenBack> not_given_back = {
    {"DD FD", [](uint8_t op) { return is_one_of(op, {0x24, 0x25, 0x2C, 0x2D}); },
     "z80asm 1.8 refuses inc and dec of ixh, ixl, iyh and iyl"},
    {"DD FD", [](uint8_t op) { return is_one_of(op, {0x7C, 0x7D}); }, "z80asm 1.8 refuses ld a, ixh and the like"},
    {"DD FD", [](uint8_t op) { return op >= 0x80 && op < 0xC0 && (op & 7) >= 4 && (op & 7) <= 5; },
     "z80asm 1.8 swaps the halves in arithmetic: add a, ixh comes out as add a, ixl"},
    {"DDCB FDCB", [](uint8_t op) { return (op >> 6) != 1 && (op & 7) != 6; },
     "z80asm 1.8 reads the register a result is copied to, but leaves it out of the bytes"},
    {"DDCB FDCB", [](uint8_t op) { return (op >> 6) == 1 && (op & 7) != 6; },
     "another encoding of bit n, (ix+d), which z80asm writes with the low bits 110"},
    {"ED", [](uint8_t op) { return op >= 0x40 && op < 0x80 && (op & 7) == 4 && op != 0x44; },
     "another encoding of neg, which z80asm writes as ED 44"},
    {"ED", [](uint8_t op) { return op >= 0x50 && op < 0x80 && (op & 7) == 5; },
     "another encoding of retn or reti, which z80asm writes as ED 45 or ED 4D"},
    {"ED", [](uint8_t op) { return is_one_of(op, {0x4E, 0x66, 0x6E, 0x76, 0x7E}); },
     "another encoding of im 0, 1 or 2, which z80asm writes as ED 46, 56 or 5E"},
    {"ED", [](uint8_t op) { return is_one_of(op, {0x63, 0x6B}); },
     "another encoding of ld (nn), hl and ld hl, (nn), which z80asm writes without the ED"},
};

// The table an instruction's opcode is in, and the opcode.
std::pair<std::string, uint8_t> table_of(const std::vector<uint8_t>& bytes) {
    const bool indexed = bytes[0] == 0xDD || bytes[0] == 0xFD;
    const std::string index = bytes[0] == 0xDD ? "DD" : "FD";
    if (indexed && bytes[1] == 0xCB) return {index + "CB", bytes[3]};
    if (indexed) return {index, bytes[1]};
    if (bytes[0] == 0xED || bytes[0] == 0xCB) return {bytes[0] == 0xED ? "ED" : "CB", bytes[1]};
    return {"", bytes[0]};
}

// The reason z80asm does not give the instruction at bytes back, or none.
const char* reason_not_given_back(const std::vector<uint8_t>& bytes) {
    const auto [table, op] = table_of(bytes);
    for (const NotGivenBack& form : not_given_back) {
        const std::string tables = std::string(" ") + form.tables + " ";
        if (!table.empty() && tables.find(" " + table + " ") != std::string::npos && form.opcode(op)) {
            return form.reason;
        }
    }
    return nullptr;
}

// Symbols that the operands of every_opcode() meet: a label below the forward word, a value at
// the backward one, a label at the origin for the relative jumps.
debugger::Symbols operand_symbols() {
    debugger::Symbols symbols;
    symbols.add("operand", 0x1230);
    symbols.add("BACK", 0xFE9C, debugger::SymbolKind::value);
    symbols.add("origin", origin);
    return symbols;
}

std::string symbol_definitions() { return "operand: equ 0x1230\nBACK: equ 0xFE9C\norigin: equ 0x8000\n"; }

struct Assembled {
    bool ok;
    std::string errors;
    std::vector<uint8_t> bytes;
};

Assembled assemble(const TemporaryDirectory& directory, const std::string& source) {
    directory.write("code.asm", source);
    const ProgramRun run = run_program(Z80ASM, {"-o", directory.file("code.bin"), directory.file("code.asm")},
                                       directory.file("out.txt"), directory.file("errors.txt"));
    return {run.exit_code == 0, run.err, directory.read("code.bin")};
}

struct Line {
    std::string text;
    std::vector<uint8_t> bytes;
};

class Z80asmRoundTrip : public ::testing::TestWithParam<std::pair<uint8_t, uint8_t>> {};

TEST_P(Z80asmRoundTrip, DisassemblyAssemblesToTheSameBytes) {
    const auto [low, high] = GetParam();
    const debugger::Symbols symbols = operand_symbols();
    std::vector<Line> lines;
    std::string source = symbol_definitions() + "org 0x8000\n";
    std::vector<uint8_t> expected;
    uint16_t address = origin;
    for (const OpcodeBytes& opcode : every_opcode(low, high)) {
        if (reason_not_given_back(opcode.bytes)) continue;
        const debugger::Instruction instruction = debugger::disassemble(opcode.bytes, address, &symbols);
        const std::vector<uint8_t> bytes(opcode.bytes.begin(), opcode.bytes.begin() + instruction.length);
        lines.push_back({instruction.text, bytes});
        source += "    " + instruction.text + "\n";
        expected.insert(expected.end(), bytes.begin(), bytes.end());
        address = static_cast<uint16_t>(address + instruction.length);
    }

    TemporaryDirectory directory;
    const Assembled assembled = assemble(directory, source);
    ASSERT_TRUE(assembled.ok) << assembled.errors << "(line 5 is the first instruction)";
    size_t at = 0;
    for (const Line& line : lines) {
        const std::vector<uint8_t> got(assembled.bytes.begin() + static_cast<long>(std::min(at, assembled.bytes.size())),
                                       assembled.bytes.begin() +
                                           static_cast<long>(std::min(at + line.bytes.size(), assembled.bytes.size())));
        ASSERT_EQ(got, line.bytes) << "\"" << line.text << "\" from " << hex_bytes(line.bytes, 4) << " came back as "
                                   << hex_bytes(got, 4);
        at += line.bytes.size();
    }
    EXPECT_EQ(assembled.bytes.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Operands, Z80asmRoundTrip,
                         ::testing::Values(std::make_pair(uint8_t{0x34}, uint8_t{0x12}),
                                           std::make_pair(uint8_t{0x9C}, uint8_t{0xFE})),
                         [](const auto& info) { return info.param.first < 0x80 ? "Forward" : "Backward"; });

TEST(Z80asmRoundTrip, ListedFormsAreNotGivenBack) {
    TemporaryDirectory directory;
    for (const OpcodeBytes& opcode : every_opcode(0x34, 0x12)) {
        const char* reason = reason_not_given_back(opcode.bytes);
        if (!reason) continue;
        const debugger::Instruction instruction = debugger::disassemble(opcode.bytes, origin);
        const std::vector<uint8_t> bytes(opcode.bytes.begin(), opcode.bytes.begin() + instruction.length);
        const Assembled assembled = assemble(directory, "org 0x8000\n    " + instruction.text + "\n");
        EXPECT_FALSE(assembled.ok && assembled.bytes == bytes)
            << "\"" << instruction.text << "\" (" << hex_bytes(bytes, 4) << ") is given back; the list says: " << reason;
    }
}

}  // namespace
