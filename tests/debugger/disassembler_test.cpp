// What the opcode sweeps against z80ex and z80asm do not show: how operands take symbols, the
// bytes at the end of memory or of a span, and a trace that allocates nothing.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "debugger/disassembler.h"
#include "tests/support/case_name.h"

namespace {

struct OperandCase {
    const char* name;
    std::vector<uint8_t> bytes;
    uint16_t address;
    const char* text;
    friend void PrintTo(const OperandCase& c, std::ostream* os) { *os << c.name; }
};

// A routine at 0x1200, a value at 0xE000, nothing named between 0x1300 and 0xDFFF.
debugger::Symbols program_symbols() {
    debugger::Symbols symbols;
    symbols.add("main", 0x1200);
    symbols.add("also_main", 0x1200);
    symbols.add("PORT", 0xE000, debugger::SymbolKind::value);
    symbols.add("COUNT", 0x1210, debugger::SymbolKind::value);
    return symbols;
}

class OperandNames : public ::testing::TestWithParam<OperandCase> {};

TEST_P(OperandNames, AsTheSymbolsSay) {
    const OperandCase& c = GetParam();
    const debugger::Symbols symbols = program_symbols();
    EXPECT_EQ(debugger::disassemble(c.bytes, c.address, &symbols).text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OperandNames,
    ::testing::Values(OperandCase{"JumpToLabel", {0xC3, 0x00, 0x12}, 0x1000, "jp main"},
                      OperandCase{"CallIntoRoutine", {0xCD, 0x34, 0x12}, 0x1000, "call main+0x34"},
                      OperandCase{"LastOffsetInReach", {0xC3, 0xFF, 0x12}, 0x1000, "jp main+0xFF"},
                      OperandCase{"PastTheMaximumOffset", {0xC3, 0x00, 0x13}, 0x1000, "jp 0x1300"},
                      OperandCase{"BelowEveryLabel", {0xC3, 0xFF, 0x11}, 0x1000, "jp 0x11FF"},
                      OperandCase{"ValueAtItsAddress", {0x32, 0x00, 0xE0}, 0x1000, "ld (PORT), a"},
                      OperandCase{"NoOffsetFromAValue", {0x32, 0x01, 0xE0}, 0x1000, "ld (0xE001), a"},
                      OperandCase{"NearestLabelBeforeValue", {0x2A, 0x10, 0x12}, 0x1000, "ld hl, (main+0x10)"},
                      OperandCase{"RelativeJump", {0x20, 0x05}, 0x1200, "jr nz, main+0x07"},
                      OperandCase{"RelativeJumpBack", {0x10, 0xFE}, 0x1200, "djnz main"},
                      OperandCase{"ImmediateAtLabel", {0x21, 0x00, 0x12}, 0x1000, "ld hl, main"},
                      OperandCase{"ImmediateTakesNoOffset", {0x21, 0x01, 0x12}, 0x1000, "ld hl, 0x1201"},
                      OperandCase{"ImmediateTakesNoValue", {0x01, 0x00, 0xE0}, 0x1000, "ld bc, 0xE000"},
                      OperandCase{"IndexImmediate", {0xFD, 0x21, 0x00, 0x12}, 0x1000, "ld iy, main"},
                      OperandCase{"ExtendedMemoryOperand", {0xED, 0x4B, 0x08, 0x12}, 0x1000, "ld bc, (main+0x08)"},
                      OperandCase{"PortStaysANumber", {0xD3, 0x12}, 0x1000, "out (0x12), a"},
                      OperandCase{"RestartStaysANumber", {0xFF}, 0x1000, "rst 0x38"},
                      OperandCase{"DisplacementStaysANumber", {0xDD, 0x7E, 0x00}, 0x1000, "ld a, (ix+0x00)"}),
    CaseName());

TEST(Disassembler, WithoutSymbolsEveryAddressIsHex) {
    EXPECT_EQ(debugger::disassemble(std::vector<uint8_t>{0xC3, 0x00, 0x12}, 0x1000).text, "jp 0x1200");
}

struct ShortCase {
    const char* name;
    std::vector<uint8_t> bytes;
    uint8_t length;
    const char* text;
    friend void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.name; }
};

class BytesRunningOut : public ::testing::TestWithParam<ShortCase> {};

TEST_P(BytesRunningOut, ShowTheBytesThereAreAsData) {
    const ShortCase& c = GetParam();
    const debugger::Instruction instruction = debugger::disassemble(c.bytes, 0x1000);
    EXPECT_EQ(instruction.length, c.length);
    EXPECT_EQ(instruction.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BytesRunningOut,
    ::testing::Values(ShortCase{"NoBytes", {}, 0, ""}, ShortCase{"WordCutShort", {0xCD, 0x34}, 2, "db 0xCD, 0x34"},
                      ShortCase{"PrefixAlone", {0xED}, 1, "db 0xED"},
                      ShortCase{"IndexedCutShort", {0xDD, 0xCB, 0x05}, 3, "db 0xDD, 0xCB, 0x05"},
                      // A prefix that changes nothing is one byte, whatever follows it.
                      ShortCase{"IdlePrefixBeforeCutInstruction", {0xDD, 0x01, 0x34}, 1, "db 0xDD"},
                      ShortCase{"CompleteAtTheEnd", {0x00, 0x21, 0x00, 0x12}, 1, "nop"}),
    CaseName());

TEST(Disassembler, MemoryWrapsAt64K) {
    std::array<uint8_t, 0x10000> memory{};
    memory[0xFFFF] = 0xCD;  // call 0x1234, its operand at 0000-0001
    memory[0x0000] = 0x34;
    memory[0x0001] = 0x12;
    const auto read = [&](uint16_t address) { return memory[address]; };
    const debugger::Instruction call = debugger::disassemble(read, 0xFFFF);
    EXPECT_EQ(call.length, 3);
    EXPECT_EQ(call.text, "call 0x1234");

    memory[0xFFFE] = 0x18;  // jr to the next instruction, which is at 0000
    memory[0xFFFF] = 0x00;
    EXPECT_EQ(debugger::disassemble(read, 0xFFFE).text, "jr 0x0000");
}

TEST(Disassembler, TraceReusesItsText) {
    const std::vector<uint8_t> code = {0xDD, 0xCB, 0x05, 0xC6, 0xC3, 0x00, 0x12, 0x00};
    const debugger::Symbols symbols = program_symbols();
    std::string text;
    text.reserve(64);
    const char* buffer = text.data();
    for (int round = 0; round < 100; ++round) {
        for (size_t at = 0; at < code.size();) {
            at += debugger::disassemble_into(text, std::span(code).subspan(at), static_cast<uint16_t>(0x1200 + at),
                                             &symbols);
        }
    }
    EXPECT_EQ(text.data(), buffer);
    EXPECT_EQ(text, "nop");
}

}  // namespace
