// The Z80 disassembler: every instruction, the undocumented ones too, in the syntax Debian's
// z80asm assembles (lower case, "ld a, (ix+0x05)", "jr nz, label+0x12"). Where z80asm has no
// spelling, the form most assemblers know: the DDCB/FDCB forms that also copy the result to a
// register as "rlc (ix+0x05), b" and "res 0, (ix+0x05), b" (z80asm reads them, but drops the
// register), SLL as z80asm's "sli". Bytes that are no instruction of their own come out as db:
// an ED byte pair with no meaning ("db 0xED, 0x00", two bytes, as the processor runs it), and a
// DD or FD prefix that changes nothing in the instruction after it ("db 0xDD", one byte; the
// instruction after it is the next one shown).
//
// With symbols, jump targets and memory operands are written as a label or label+offset, and a
// 16-bit immediate as the label at exactly its value (Symbols says which name wins).
//
// Nothing is allocated but the text: disassemble_into reuses its string's capacity, so a trace
// of every instruction allocates nothing once the string is large enough.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "debugger/symbols.h"

namespace debugger {

constexpr uint8_t longest_instruction = 4;

struct Instruction {
    uint8_t length = 0;  // 1-4; 0 only for no bytes at all
    std::string text;
};

// The processor's memory as a function, read without side effects: the bytes of one
// instruction, the addresses wrapping at 64 KB.
struct Memory {
    const void* context;
    uint8_t (*read)(const void* context, uint16_t address);
    uint8_t readable = longest_instruction;  // bytes available from the instruction's address on
};

// The instruction at address into text (replaced); answers its length. An instruction that
// needs more bytes than memory has readable is shown as db of the bytes there are.
uint8_t disassemble_into(std::string& text, const Memory& memory, uint16_t address, const Symbols* symbols = nullptr);

// bytes[0] lies at address.
inline uint8_t disassemble_into(std::string& text, std::span<const uint8_t> bytes, uint16_t address,
                                const Symbols* symbols = nullptr) {
    struct Placed {
        std::span<const uint8_t> bytes;
        uint16_t address;
    } placed{bytes, address};
    const Memory memory{&placed,
                        [](const void* context, uint16_t at) {
                            const auto& span = *static_cast<const Placed*>(context);
                            return span.bytes[static_cast<uint16_t>(at - span.address)];
                        },
                        static_cast<uint8_t>(std::min<size_t>(bytes.size(), longest_instruction))};
    return disassemble_into(text, memory, address, symbols);
}

inline Instruction disassemble(std::span<const uint8_t> bytes, uint16_t address, const Symbols* symbols = nullptr) {
    Instruction instruction;
    instruction.length = disassemble_into(instruction.text, bytes, address, symbols);
    return instruction;
}

// read(address) answers the byte at a 16-bit address.
template <class Read>
    requires std::is_invocable_r_v<uint8_t, const Read&, uint16_t>
uint8_t disassemble_into(std::string& text, const Read& read, uint16_t address, const Symbols* symbols = nullptr) {
    const Memory memory{&read, [](const void* context, uint16_t at) {
                            return static_cast<uint8_t>((*static_cast<const Read*>(context))(at));
                        }};
    return disassemble_into(text, memory, address, symbols);
}

template <class Read>
    requires std::is_invocable_r_v<uint8_t, const Read&, uint16_t>
Instruction disassemble(const Read& read, uint16_t address, const Symbols* symbols = nullptr) {
    Instruction instruction;
    instruction.length = disassemble_into(instruction.text, read, address, symbols);
    return instruction;
}

}  // namespace debugger
