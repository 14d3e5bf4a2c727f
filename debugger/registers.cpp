#include "debugger/registers.h"

#include <array>
#include <cctype>

#include "cpu/z80.h"

namespace debugger {

namespace {

constexpr std::array<std::string_view, 22> names = {"A",  "F",  "B",  "C",  "D",  "E",  "H",   "L",   "I",   "R",   "AF",
                                                    "BC", "DE", "HL", "IX", "IY", "SP", "PC", "AF'", "BC'", "DE'", "HL'"};

bool same_letters(std::string_view given, std::string_view name) {
    if (given.size() != name.size()) return false;
    for (size_t i = 0; i < given.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(given[i])) != name[i]) return false;
    }
    return true;
}

constexpr Z80::Register byte_register(Register which) {
    switch (which) {
        case Register::a: return Z80::REG_A;
        case Register::f: return Z80::REG_F;
        case Register::b: return Z80::REG_B;
        case Register::c: return Z80::REG_C;
        case Register::d: return Z80::REG_D;
        case Register::e: return Z80::REG_E;
        case Register::h: return Z80::REG_H;
        default: return Z80::REG_L;
    }
}

}  // namespace

std::optional<Register> register_named(std::string_view name) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (same_letters(name, names[i])) return static_cast<Register>(i);
    }
    return std::nullopt;
}

std::string_view register_name(Register which) { return names[static_cast<size_t>(which)]; }

bool is_pair(Register which) { return which >= Register::af; }

uint16_t read_register(const Z80& cpu, Register which) {
    switch (which) {
        case Register::i: return cpu.i;
        case Register::r: return cpu.refresh();
        case Register::af: return cpu.af();
        case Register::bc: return cpu.bc();
        case Register::de: return cpu.de();
        case Register::hl: return cpu.hl();
        case Register::ix: return cpu.ix();
        case Register::iy: return cpu.iy();
        case Register::sp: return cpu.sp;
        case Register::pc: return cpu.next_instruction();
        case Register::af_alt: return cpu.af_alt;
        case Register::bc_alt: return cpu.bc_alt;
        case Register::de_alt: return cpu.de_alt;
        case Register::hl_alt: return cpu.hl_alt;
        default: return cpu.reg(byte_register(which));
    }
}

void write_register(Z80& cpu, Register which, uint16_t value) {
    switch (which) {
        case Register::i: cpu.i = static_cast<uint8_t>(value); return;
        case Register::r: cpu.set_refresh(static_cast<uint8_t>(value)); return;
        case Register::af: cpu.set_af(value); return;
        case Register::bc: cpu.set_bc(value); return;
        case Register::de: cpu.set_de(value); return;
        case Register::hl: cpu.set_hl(value); return;
        case Register::ix: cpu.set_ix(value); return;
        case Register::iy: cpu.set_iy(value); return;
        case Register::sp: cpu.sp = value; return;
        case Register::pc: cpu.jump_to(value); return;
        case Register::af_alt: cpu.af_alt = value; return;
        case Register::bc_alt: cpu.bc_alt = value; return;
        case Register::de_alt: cpu.de_alt = value; return;
        case Register::hl_alt: cpu.hl_alt = value; return;
        default: cpu.set_reg(byte_register(which), static_cast<uint8_t>(value)); return;
    }
}

}  // namespace debugger
