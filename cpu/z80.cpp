#include "cpu/z80.h"

#include <algorithm>

#include "cpu/z80_bus.h"
#include "cpu/z80_tables.h"
#include "device/state_archive.h"

void Z80::reset() {
    pc = 0x0000;
    i = 0;
    set_refresh(0);
    interrupt_mode = 0;
    iff1 = 0;
    iff2 = 0;
    halted = 0;
    irq_request = 0;
    irq_latch = 0;
    chain_pending = false;
}

void Z80::receive_signal(int32_t id, uint32_t value, uint32_t mask) {
    if (id == SIG_NMI) {
        if (value & mask)
            irq_request |= NMI_REQUEST;
        else
            irq_request &= ~NMI_REQUEST;
    } else if (id == SIG_BUS_REQUEST) {
        bus_request = (value & mask) != 0;
        if (bus_request) {
            cycles_left = 0;
            slice_budget = 0;
        }
        const uint32_t acknowledge = bus_request ? 0xFFFFFFFFu : 0u;
        for (int32_t index = 0; index < bus_ack_outputs.count; ++index) {
            const SignalOutputs::Entry& entry = bus_ack_outputs.entries[static_cast<size_t>(index)];
            entry.device->receive_signal(entry.id, acknowledge, entry.mask);
        }
    }
}

void Z80::set_interrupt_request(bool line, bool latch, int32_t bit) {
    const uint32_t mask = 1u << (static_cast<uint32_t>(bit) & 31);
    irq_request = line ? (irq_request | mask) : (irq_request & ~mask);
    irq_latch = latch ? (irq_latch | mask) : (irq_latch & ~mask);
}

int64_t Z80::elapsed_time_scaled(int32_t cycles) const {
    return (int64_t{grant_total} - cycles) * 1'000'000 + time_fraction;
}

int64_t Z80::time_at(int32_t cycles) const {
    const int64_t rate = clock.cpu_clock_hz;
    if (rate == 0) return start_time_us;
    return start_time_us + elapsed_time_scaled(cycles) / rate;
}

void Z80::store_time() {
    const int64_t rate = clock.cpu_clock_hz;
    if (rate == 0) return;
    // The part of a microsecond left over is carried to the next call, so that the time kept
    // over many short grants does not fall behind the cycles actually run.
    const int64_t scaled = elapsed_time_scaled(cycles_left);
    // A scan line's worth fits in 32 bits, where the division costs a fraction of a 64-bit one;
    // it comes once per line.
    if (scaled >= 0 && scaled <= UINT32_MAX && rate <= UINT32_MAX) {
        const auto narrow = static_cast<uint32_t>(scaled);
        const auto divisor = static_cast<uint32_t>(rate);
        clock.emulated_time_us = start_time_us + narrow / divisor;
        time_fraction = narrow % divisor;
        return;
    }
    clock.emulated_time_us = start_time_us + scaled / rate;
    time_fraction = scaled % rate;
}

int64_t Z80::now_us() const { return time_at(time_snapshot); }

int64_t Z80::now_ns() const {
    const int64_t rate = clock.cpu_clock_hz;
    if (rate == 0) return start_time_us * 1000;
    // In floating point: a 64-bit integer division would cost more than the device access that
    // asks for the time.
    const double elapsed = static_cast<double>(elapsed_time_scaled(time_snapshot));
    return start_time_us * 1000 + static_cast<int64_t>(elapsed * 1000.0 / static_cast<double>(rate));
}

void Z80::check_interrupts() {
    if (irq_request & NMI_REQUEST)
        accept_nmi();
    else if (!iff1)
        irq_request &= irq_latch;  // an unlatched request is forgotten, a latched one waits
    else
        accept_irq();
}

void Z80::accept_nmi() {
    if (halted) {
        pc = static_cast<uint16_t>(pc + 1);
        halted = 0;
    }
    push_word(pc);
    cycles_left -= 5;
    ++interrupts_accepted;
    irq_request &= ~NMI_REQUEST;
    pc = 0x0066;
    iff1 = 0;  // IFF2 keeps the state from before, for RETN
}

void Z80::accept_irq() {
    if (halted) {
        pc = static_cast<uint16_t>(pc + 1);
        halted = 0;
    }
    const uint32_t vector = irq_controller->acknowledge_interrupt();
    if (interrupt_mode == 0) {
        // The device supplies an instruction: a RST or a CALL; anything else does nothing.
        const uint8_t instruction = vector & 0xFF;
        if ((instruction & 0xC7) == 0xC7) {
            push_word(pc);
            pc = instruction & 0x38;
        } else if (instruction == 0xCD) {
            push_word(pc);
            pc = static_cast<uint16_t>(vector >> 8);
        }
    } else if (interrupt_mode == 1) {
        push_word(pc);
        pc = 0x0038;
    } else {
        push_word(pc);
        pc = read_word(static_cast<uint16_t>(i << 8 | (vector & 0xFF)));
    }
    cycles_left -= 7;
    ++interrupts_accepted;
    iff1 = 0;
    iff2 = 0;
    irq_request = 0;
}

void Z80::report_tape_result(bool success) {
    uint8_t& a = regs[REG_A];
    uint8_t& f = regs[REG_F];
    if (success) {
        a = 0x00;
        f &= 0xC4;
    } else {
        f = static_cast<uint8_t>((f & 0xC5) | (a & 0x28) | z80_tables::FLAG_C);
        a = 0x01;
    }
}

// Word accesses byte by byte, out of line so that the single-access paths save no registers.
uint16_t Z80::read_word_bytes(uint16_t address) {
    const uint32_t high = memory->read8(static_cast<uint16_t>(address + 1));
    const uint32_t low = memory->read8(address);
    return static_cast<uint16_t>(high << 8 | low);
}

void Z80::write_word_bytes(uint16_t address, uint16_t value) {
    memory->write8(address, static_cast<uint8_t>(value));
    memory->write8(static_cast<uint16_t>(address + 1), static_cast<uint8_t>(value >> 8));
}

// R counts after the read, which nothing can tell apart. At a tape routine the bus runs the data
// recorder at once, and the RET returned in place of the routine's first byte hands the outcome
// in A and the carry to the routine's caller.
uint8_t Z80::fetch_opcode_mapped() {
    time_snapshot = cycles_left;
    bool success = false;
    if (memory->tape_trap(pc, success)) {
        ++refresh_count;
        report_tape_result(success);
        return 0xC9;
    }
    const uint8_t op = memory->read8(pc++);
    ++refresh_count;
    return op;
}

template <class Archive>
void Z80::state(Archive& a) {
    a.field(regs);
    a.field(sp);
    a.field(pc);
    a.field(af_alt);
    a.field(bc_alt);
    a.field(de_alt);
    a.field(hl_alt);
    a.field(i);
    a.field(iff1);
    a.field(iff2);
    a.field(interrupt_mode);
    a.field(halted);
    a.field(irq_request);
    a.field(irq_latch);
    a.field(bus_request);
    a.field(cycles_left);
    a.field(grant_total);
    a.field(slice_budget);
    a.field(start_time_us);
    a.field(instruction_address);
    a.field(refresh_high);
    a.field(refresh_count);
    a.field(time_fraction);
    a.field(time_snapshot);
    a.field(chain_depth);
    a.field(chain_pending);
    a.field(pending_opcode);
    a.check(interrupt_mode <= 2 && chain_depth >= 0 && chain_depth <= MAX_CHAIN_DEPTH && time_fraction >= 0);
    // What a grant leaves over is some cycles either way; a carry of millions would make the
    // next grant run for minutes.
    a.check(cycles_left >= -LARGEST_CARRY && cycles_left <= LARGEST_CARRY);
}

template void Z80::state(StateSaver&);
template void Z80::state(StateLoader&);
