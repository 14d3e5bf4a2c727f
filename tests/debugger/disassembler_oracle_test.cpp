// The disassembler against z80ex's (Debian's libz80ex), opcode by opcode over all seven tables:
// the same length and the same instruction. The two spell some things differently; both texts
// are brought to one form first (z80ex_canonical() and ours_as_z80ex()):
//   - case, blanks, and z80ex's # for hex: upper case, no blanks, 0X;
//   - z80ex writes a negative displacement as +#FFFFFFxx, "JP HL" for jp (hl), "LD_A_I" and
//     the like for ld a, i, "IN_F (C)" for in f, (c), SLL for sli;
//   - the DDCB/FDCB forms that copy to a register are "LD B,RLC (IX+#05)" there, ours
//     "rlc (ix+0x05), b";
//   - z80ex counts the DDCB/FDCB forms 5 bytes long; they are 4 (prefix, CB, displacement,
//     opcode), as the processor runs them;
//   - z80ex shows an ED pair with no meaning and a prefix before another prefix as "NOP*"; ours
//     are db of the same bytes;
//   - z80ex shows a DD or FD prefix that changes nothing as part of the next instruction; ours
//     is db of the prefix alone, so the rest is compared as the next instruction.
#include <gtest/gtest.h>
#include <z80ex/z80ex_dasm.h>

#include <cctype>
#include <string>
#include <vector>

#include "debugger/disassembler.h"
#include "tests/debugger/opcode_tables.h"

namespace {

constexpr uint16_t origin = 0x8000;

struct Z80exText {
    int length;
    std::string text;
};

Z80exText z80ex_disassembly(const std::vector<uint8_t>& bytes) {
    char text[64];
    int t_states = 0, t_states_taken = 0;
    const auto read = [](Z80EX_WORD address, void* context) -> Z80EX_BYTE {
        const auto& memory = *static_cast<const std::vector<uint8_t>*>(context);
        const auto at = static_cast<uint16_t>(address - origin);
        return at < memory.size() ? memory[at] : 0;
    };
    const int length = z80ex_dasm(text, sizeof text, 0, &t_states, &t_states_taken, read, origin,
                                  const_cast<std::vector<uint8_t>*>(&bytes));
    return {length, text};
}

std::string canonical(std::string text) {
    std::string result;
    for (char c : text) {
        if (c != ' ') result += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    size_t at;
    while ((at = result.find('#')) != std::string::npos) result.replace(at, 1, "0X");
    return result;
}

std::string z80ex_canonical(const std::string& text) {
    std::string result = canonical(text);
    if (const size_t at = result.find("+0XFFFFFF"); at != std::string::npos) {
        char negative[8];
        std::snprintf(negative, sizeof negative, "-0X%02X", 0x100 - std::stoi(result.substr(at + 9, 2), nullptr, 16));
        result.replace(at, 11, negative);
    }
    if (result == "JPHL" || result == "JPIX" || result == "JPIY") return "JP(" + result.substr(2) + ")";
    if (result.size() == 6 && result.starts_with("LD_")) return std::string("LD") + result[3] + "," + result[5];
    if (result == "IN_F(C)") return "INF,(C)";
    if (result.starts_with("SLL")) result.replace(0, 3, "SLI");
    if (const size_t at = result.find(",SLL"); at != std::string::npos) result.replace(at + 1, 3, "SLI");
    return result;
}

// "RLC(IX+0X05),B" as z80ex writes it: "LDB,RLC(IX+0X05)".
std::string ours_as_z80ex(const std::string& text) {
    std::string result = canonical(text);
    const size_t size = result.size();
    const bool register_copy = !result.starts_with("LD") && result.find("(I") != std::string::npos && size > 3 &&
                               result[size - 3] == ')' && result[size - 2] == ',';
    if (register_copy) result = "LD" + result.substr(size - 1) + "," + result.substr(0, size - 2);
    return result;
}

class DisassemblerOracle : public ::testing::TestWithParam<std::pair<uint8_t, uint8_t>> {};

TEST_P(DisassemblerOracle, EveryOpcodeAsZ80exHasIt) {
    const auto [low, high] = GetParam();
    for (const OpcodeBytes& opcode : every_opcode(low, high)) {
        const std::vector<uint8_t>& bytes = opcode.bytes;
        const debugger::Instruction ours = debugger::disassemble(bytes, origin);
        Z80exText theirs = z80ex_disassembly(bytes);
        std::vector<uint8_t> compared = bytes;
        debugger::Instruction ours_compared = ours;
        const bool prefix_alone = ours.length == 1 && (bytes[0] == 0xDD || bytes[0] == 0xFD);
        if (prefix_alone && theirs.length > 1) {
            compared.erase(compared.begin());
            ours_compared = debugger::disassemble(compared, origin + 1);
            theirs.length -= 1;
        }
        if ((compared[0] == 0xDD || compared[0] == 0xFD) && compared[1] == 0xCB) theirs.length -= 1;

        const std::string context = opcode.table + " " + hex_bytes(bytes, 4) + ": ours \"" + ours.text +
                                    "\", z80ex \"" + theirs.text + "\"";
        EXPECT_EQ(ours_compared.length, theirs.length) << context;
        if (theirs.text == "NOP*") {
            EXPECT_EQ(ours_compared.text.rfind("db ", 0), 0U) << context;
        } else {
            EXPECT_EQ(ours_as_z80ex(ours_compared.text), z80ex_canonical(theirs.text)) << context;
        }
    }
}

// Positive operands, then negative displacements and relative jumps backwards.
INSTANTIATE_TEST_SUITE_P(Operands, DisassemblerOracle,
                         ::testing::Values(std::make_pair(uint8_t{0x34}, uint8_t{0x12}),
                                           std::make_pair(uint8_t{0x9C}, uint8_t{0xFE})),
                         [](const auto& info) { return info.param.first < 0x80 ? "Forward" : "Backward"; });

}  // namespace
