// One instruction per case from the Fuse emulator's test vectors (registers, memory and
// T-states after it), where the shared test data is beside the repository. Cases where this
// processor's documented rules differ from the chip are masked or skipped, each with its reason.
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cpu/z80_tables.h"
#include "tests/cpu/z80_fixture.h"

namespace {

struct FuseState {
    std::vector<unsigned> words;  // AF BC DE HL AF' BC' DE' HL' IX IY SP PC
    unsigned i = 0, r = 0, iff1 = 0, iff2 = 0, im = 0, halted = 0, tstates = 0;
    std::vector<std::pair<unsigned, std::vector<unsigned>>> memory;
};

bool read_state(std::istream& in, FuseState& state) {
    state.words.assign(12, 0);
    for (unsigned& word : state.words) in >> std::hex >> word;
    in >> std::hex >> state.i >> state.r >> std::dec >> state.iff1 >> state.iff2 >> state.im >> state.halted >>
        state.tstates;
    return static_cast<bool>(in);
}

// Memory blocks: "address byte byte ... -1", each on its own line.
void read_blocks(std::istream& in, FuseState& state, bool until_blank) {
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) {
            if (until_blank) return;
            continue;
        }
        if (line == "-1") return;
        std::istringstream fields(line);
        unsigned address = 0;
        fields >> std::hex >> address;
        std::vector<unsigned> bytes;
        std::string token;
        while (fields >> token && token != "-1") bytes.push_back(std::stoul(token, nullptr, 16));
        state.memory.emplace_back(address, bytes);
    }
}

std::map<std::string, FuseState> read_inputs(const std::string& path) {
    std::map<std::string, FuseState> cases;
    std::ifstream in(path);
    std::string name;
    while (in >> name) {
        FuseState state;
        if (!read_state(in, state)) break;
        std::string rest;
        std::getline(in, rest);
        read_blocks(in, state, false);
        cases[name] = state;
    }
    return cases;
}

std::map<std::string, FuseState> read_expected(const std::string& path) {
    std::map<std::string, FuseState> cases;
    std::ifstream in(path);
    std::string name;
    while (std::getline(in, name)) {
        if (name.empty()) continue;
        std::string line;
        std::streampos start = in.tellg();
        while (std::getline(in, line) && !line.empty() && line[0] == ' ') start = in.tellg();  // bus events
        in.seekg(start);
        FuseState state;
        if (!read_state(in, state)) break;
        std::getline(in, line);
        read_blocks(in, state, true);
        cases[name] = state;
    }
    return cases;
}

unsigned opcode_of(const std::string& name, size_t at) { return std::stoul(name.substr(at, 2), nullptr, 16); }

// The Fuse harness answers a port read with the high byte of the port number.
class HighBytePorts final : public DEVICE {
public:
    uint32_t read_port8(uint32_t port) override { return (port >> 8) & 0xFF; }
};

bool ed_without_meaning(unsigned op) {
    if (op >= 0x40 && op < 0x80) return op == 0x77 || op == 0x7F;
    if (op >= 0xA0 && op < 0xC0) return (op & 0x04) != 0;
    return true;
}

TEST_F(Z80Test, FuseVectors) {
    const std::string directory = std::string(PELLANVORTIX_SHARED_DIR) + "/z80tests/fuse/";
    std::map<std::string, FuseState> inputs = read_inputs(directory + "tests.in");
    std::map<std::string, FuseState> expected = read_expected(directory + "tests.expected");
    if (inputs.empty() || expected.empty()) GTEST_SKIP() << "the Fuse test vectors are not there";

    HighBytePorts high_byte_ports;
    cpu.io = &high_byte_ports;
    int compared = 0;
    for (const auto& [name, input] : inputs) {
        const auto found = expected.find(name);
        if (found == expected.end()) continue;
        const FuseState& want = found->second;
        const std::string base = name.substr(0, name.find('_'));
        const bool ed = base.size() == 4 && base.rfind("ed", 0) == 0;
        const bool index = base.rfind("dd", 0) == 0 || base.rfind("fd", 0) == 0;
        const bool index_cb = index && base.size() == 8 && base.substr(2, 2) == "cb";
        // ED bytes without a meaning run as unprefixed instructions here; the chip ignores them.
        if (ed && ed_without_meaning(opcode_of(base, 2))) continue;
        // A test of HALT runs it many times over; the repetition itself is tested elsewhere.
        if (base == "76" || base == "dd76" || base == "fd76") continue;
        // EI runs the next instruction in the same step here; Fuse stops after EI.
        if (base == "fb") continue;
        // The repeating block forms other than LDIR loop inside one instruction here; Fuse
        // vectors stop after the first repetition.
        if (ed && (opcode_of(base, 2) & 0xF4) == 0xB0 && opcode_of(base, 2) != 0xB0) continue;

        memory->ram.fill(0);
        for (const auto& [address, bytes] : input.memory)
            for (size_t n = 0; n < bytes.size(); ++n) memory->ram[(address + n) & 0xFFFF] = static_cast<uint8_t>(bytes[n]);
        cpu.set_af(static_cast<uint16_t>(input.words[0]));
        cpu.set_bc(static_cast<uint16_t>(input.words[1]));
        cpu.set_de(static_cast<uint16_t>(input.words[2]));
        cpu.set_hl(static_cast<uint16_t>(input.words[3]));
        cpu.af_alt = static_cast<uint16_t>(input.words[4]);
        cpu.bc_alt = static_cast<uint16_t>(input.words[5]);
        cpu.de_alt = static_cast<uint16_t>(input.words[6]);
        cpu.hl_alt = static_cast<uint16_t>(input.words[7]);
        cpu.set_ix(static_cast<uint16_t>(input.words[8]));
        cpu.set_iy(static_cast<uint16_t>(input.words[9]));
        cpu.sp = static_cast<uint16_t>(input.words[10]);
        cpu.pc = static_cast<uint16_t>(input.words[11]);
        cpu.i = static_cast<uint8_t>(input.i);
        cpu.set_refresh(static_cast<uint8_t>(input.r));
        cpu.iff1 = static_cast<uint8_t>(input.iff1);
        cpu.iff2 = static_cast<uint8_t>(input.iff2);
        cpu.interrupt_mode = static_cast<uint8_t>(input.im);
        cpu.halted = static_cast<uint8_t>(input.halted);
        unsigned tstates = 0;
        while (tstates < input.tstates) tstates += static_cast<unsigned>(step());

        SCOPED_TRACE(name);
        uint8_t flag_mask = 0xFF;
        // BIT: bits 5 and 3 come from the masked value here; the chip takes them from the whole
        // register, or for (HL) from an internal address latch.
        if (base.size() == 4 && base.rfind("cb", 0) == 0 && (opcode_of(base, 2) & 0xC0) == 0x40) flag_mask = 0xD7;
        // Block I/O: H, C and P/V follow this processor's own table rule.
        if (ed && (opcode_of(base, 2) & 0xE4) == 0xA0 && (opcode_of(base, 2) & 0x02)) flag_mask = 0xEA;
        const std::vector<unsigned> got = {cpu.af(), cpu.bc(), cpu.de(), cpu.hl(), cpu.af_alt, cpu.bc_alt,
                                           cpu.de_alt, cpu.hl_alt, cpu.ix(), cpu.iy(), cpu.sp, cpu.pc};
        EXPECT_EQ(got[0] & (0xFF00u | flag_mask), want.words[0] & (0xFF00u | flag_mask)) << "AF";
        for (size_t n = 1; n < got.size(); ++n) EXPECT_EQ(got[n], want.words[n]) << "register word " << n;
        EXPECT_EQ(cpu.refresh(), want.r) << "R";
        EXPECT_EQ(cpu.iff1, want.iff1);
        EXPECT_EQ(cpu.iff2, want.iff2);
        for (const auto& [address, bytes] : want.memory) {
            for (size_t n = 0; n < bytes.size(); ++n) {
                EXPECT_EQ(memory->ram[(address + n) & 0xFFFF], bytes[n]) << "memory " << address + n;
            }
        }
        // T-states where the cycle rules agree with the chip: not RETN/RETI (8 here), not the
        // index-half forms (9 here).
        const bool retn = ed && (opcode_of(base, 2) & 0xC7) == 0x45;
        const bool index_half = index && !index_cb && base.size() == 4 && z80_tables::cycles_index[opcode_of(base, 2)] == 9;
        if (!retn && !index_half) {
            EXPECT_EQ(tstates, want.tstates) << "T-states";
        }
        ++compared;
    }
    EXPECT_GT(compared, 1000);
}

}  // namespace
