// ED instructions: 16-bit arithmetic with carry, port I/O through C, interrupt control, I and R,
// nibble rotation, the block instructions and the data recorder calls. Bytes without an ED
// meaning run as unprefixed instructions.
#include "cpu/z80.h"
#include "cpu/z80_alu.h"
#include "cpu/z80_bus.h"
#include "cpu/z80_tables.h"

namespace {

struct TapeCall {
    bool used;
    CpuBus::TapeOperation operation;
    // When set, the call ends by popping pc, as a RET would, so control goes back to the caller of
    // the code holding the ED bytes.
    bool returns;
};

using enum CpuBus::TapeOperation;
constexpr TapeCall none{false, read_header, false};
constexpr TapeCall call(CpuBus::TapeOperation operation, bool returns) { return {true, operation, returns}; }

// By the byte after ED F0 (mode 0) or ED F4 (mode 1), 0-10.
constexpr TapeCall monitor_mode_calls[11] = {
    none,
    call(read_header, true),   call(read_data, true),   call(write_header, true),  call(write_data, true),
    call(verify, true),        call(read_header, false), call(read_data, false),   call(write_header, false),
    call(write_data, false),   call(verify, false),
};
constexpr TapeCall direct_mode_calls[11] = {
    none,
    call(read_header, true),   call(read_data, true),   call(write_header, true), call(write_data, true),
    call(read_header, true),   call(read_data, true),   call(write_header, true), call(write_data, true),
    call(verify, true),        call(verify, true),
};

}  // namespace

// Code 3 means SP, which lives outside regs; codes 0-2 index register pairs at 0, 2 and 4.
uint16_t Z80::read_pair_code(uint8_t p) const { return p == 3 ? sp : pair(static_cast<uint8_t>(2 * p)); }

void Z80::write_pair_code(uint8_t p, uint16_t value) {
    if (p == 3)
        sp = value;
    else
        set_pair(static_cast<uint8_t>(2 * p), value);
}

void Z80::execute_tape_call(uint8_t op) {
    const uint8_t n = fetch_byte();
    if (n > 10) return;
    const bool direct = op == 0xF4;
    const TapeCall tape_call = direct ? direct_mode_calls[n] : monitor_mode_calls[n];
    const int32_t mode = direct ? 1 : 0;
    const uint32_t length = direct ? bc() : 0;
    const uint32_t address = direct ? hl() : 0;
    if (!tape_call.used) return;
    const bool success = memory->tape_operation(tape_call.operation, mode, length, address);
    report_tape_result(success);
    if (tape_call.returns) pc = pop_word();
}

// One step of a block instruction; bit 3 of op selects the decrementing form.
void Z80::block_step(uint8_t op) {
    using namespace z80_tables;
    uint8_t& a = regs[REG_A];
    uint8_t& f = regs[REG_F];
    const bool down = op & 0x08;
    const uint16_t step = down ? 0xFFFF : 0x0001;
    const uint16_t address = hl();
    switch (op & 3) {
        case 0: {
            const uint8_t v = memory->read8(address);
            memory->write8(de(), v);
            set_hl(static_cast<uint16_t>(address + step));
            set_de(static_cast<uint16_t>(de() + step));
            set_bc(static_cast<uint16_t>(bc() - 1));
            const unsigned n = a + v;
            f = static_cast<uint8_t>((f & 0xC1) | ((n & 0x02) << 4) | (n & FLAG_3) | (bc() != 0 ? FLAG_PV : 0));
            return;
        }
        case 1: {
            const uint8_t v = memory->read8(address);
            set_hl(static_cast<uint16_t>(address + step));
            set_bc(static_cast<uint16_t>(bc() - 1));
            const unsigned diff = (a - v) & 0xFF;
            f = static_cast<uint8_t>(((sz_flags[diff] | ((a ^ v ^ diff) & FLAG_H)) & 0xD7) | (f & FLAG_C) | FLAG_N);
            const unsigned k = (f & FLAG_H) ? diff - 1 : diff;
            f = static_cast<uint8_t>(f | ((k & 0x02) << 4) | (k & FLAG_3) | (bc() != 0 ? FLAG_PV : 0));
            return;
        }
        default: break;
    }
    uint8_t v = 0;
    if ((op & 3) == 2) {
        v = static_cast<uint8_t>(io->read_port8(bc()));
        --regs[REG_B];
        memory->write8(address, v);
    } else {
        v = memory->read8(address);
        --regs[REG_B];
        io->write_port8(bc(), v);
    }
    set_hl(static_cast<uint16_t>(address + step));
    const uint8_t b = regs[REG_B];
    const uint8_t c = regs[REG_C];
    f = static_cast<uint8_t>(sz_flags[b] | ((v & 0x80) >> 6));
    const unsigned t = static_cast<uint8_t>(down ? c - 1 : c + 1) + v;
    if (t > 0xFF) f |= FLAG_H | FLAG_C;
    const auto& table = down ? blockio_down_table : blockio_up_table;
    const unsigned parity = ((v ^ c) >> 2) ^ table[c & 3][v & 3] ^ blockio_b_table[b];
    f = static_cast<uint8_t>(f | ((parity & 1) << 2));
}

void Z80::execute_ed() {
    using namespace z80_tables;
    const uint8_t op = fetch_opcode();
    cycles_left -= cycles_ed[op];
    uint8_t& a = regs[REG_A];
    uint8_t& f = regs[REG_F];
    const uint8_t y = (op >> 3) & 7;
    const uint8_t p = y >> 1;

    if (op >= 0x40 && op < 0x80) {
        switch (op & 7) {
            case 0: {
                const uint8_t v = static_cast<uint8_t>(io->read_port8(bc()));
                f = static_cast<uint8_t>((f & FLAG_C) | szp_flags[v]);
                if (y != 6) regs[operand_register(y)] = v;
                return;
            }
            case 1: io->write_port8(bc(), y == 6 ? 0 : regs[operand_register(y)]); return;
            case 2:
                if (y & 1)
                    adc16(read_pair_code(p));
                else
                    sbc16(read_pair_code(p));
                return;
            case 3:
                if (y & 1)
                    write_pair_code(p, read_word(fetch_word()));
                else
                    write_word(fetch_word(), read_pair_code(p));
                return;
            case 4: {
                const uint8_t v = a;
                a = 0;
                sub8(v);
                return;
            }
            case 5:
                pc = pop_word();
                iff1 = iff2;
                if (y & 1) irq_controller->notify_interrupt_return();
                return;
            case 6: interrupt_mode = (y & 3) == 3 ? 2 : (y & 3) == 2 ? 1 : 0; return;
            default: break;
        }
        switch (op) {
            case 0x47: i = a; return;
            case 0x4F: set_refresh(a); return;
            case 0x57:
            case 0x5F:
                a = op == 0x57 ? i : refresh();
                f = static_cast<uint8_t>((f & FLAG_C) | sz_flags[a] | (iff2 << 2));
                return;
            case 0x67:
            case 0x6F: {
                const uint16_t address = hl();
                const uint8_t m = memory->read8(address);
                if (op == 0x67) {
                    memory->write8(address, static_cast<uint8_t>(a << 4 | m >> 4));
                    a = static_cast<uint8_t>((a & 0xF0) | (m & 0x0F));
                } else {
                    memory->write8(address, static_cast<uint8_t>(m << 4 | (a & 0x0F)));
                    a = static_cast<uint8_t>((a & 0xF0) | (m >> 4));
                }
                f = static_cast<uint8_t>((f & FLAG_C) | szp_flags[a]);
                return;
            }
            default: break;  // 0x77 and 0x7F have no ED meaning
        }
    } else if (op >= 0xA0 && op < 0xC0 && (op & 0x04) == 0) {
        block_step(op);
        if (op < 0xB0) return;
        if (op == 0xB0) {
            // LDIR fetches itself again, so interrupts can come between repetitions.
            if (bc() != 0) {
                pc = static_cast<uint16_t>(pc - 2);
                cycles_left -= 5;
            }
            return;
        }
        const auto goes_on = [this, op] {
            switch (op & 3) {
                case 0: return bc() != 0;
                case 1: return bc() != 0 && !(regs[REG_F] & FLAG_Z);
                default: return regs[REG_B] != 0;
            }
        };
        while (goes_on()) {
            cycles_left -= 21;
            block_step(op);
        }
        return;
    } else if (op == 0xF0 || op == 0xF4) {
        execute_tape_call(op);
        return;
    }
    run_nested(op);
}
