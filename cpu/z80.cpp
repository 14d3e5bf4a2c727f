#include "cpu/z80.h"

#include <algorithm>

#include "cpu/z80_bus.h"
#include "cpu/z80_tables.h"
#include "tape/monitor_traps.h"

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
    const int64_t clock = host.cpu_clock_hz;
    if (clock == 0) return start_time_us;
    return start_time_us + elapsed_time_scaled(cycles) / clock;
}

void Z80::store_time() {
    const int64_t clock = host.cpu_clock_hz;
    if (clock == 0) return;
    // The part of a microsecond left over is carried to the next call, so that the time kept
    // over many short grants does not fall behind the cycles actually run.
    const int64_t scaled = elapsed_time_scaled(cycles_left);
    // A scan line's worth fits in 32 bits, where the division costs a fraction of a 64-bit one;
    // it comes once per line.
    if (scaled >= 0 && scaled <= UINT32_MAX && clock <= UINT32_MAX) {
        const auto narrow = static_cast<uint32_t>(scaled);
        const auto divisor = static_cast<uint32_t>(clock);
        host.emulated_time_us = start_time_us + narrow / divisor;
        time_fraction = narrow % divisor;
        return;
    }
    host.emulated_time_us = start_time_us + scaled / clock;
    time_fraction = scaled % clock;
}

int64_t Z80::now_us() const { return time_at(time_snapshot); }

int64_t Z80::now_ns() const {
    const int64_t clock = host.cpu_clock_hz;
    if (clock == 0) return start_time_us * 1000;
    // In floating point: a 64-bit integer division would cost more than the device access that
    // asks for the time.
    const double elapsed = static_cast<double>(elapsed_time_scaled(time_snapshot));
    return start_time_us * 1000 + static_cast<int64_t>(elapsed * 1000.0 / static_cast<double>(clock));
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
    const uint32_t high = memory->read_memory8(static_cast<uint16_t>(address + 1));
    const uint32_t low = memory->read_memory8(address);
    return static_cast<uint16_t>(high << 8 | low);
}

void Z80::write_word_bytes(uint16_t address, uint16_t value) {
    memory->write_memory8(address, value & 0xFF);
    memory->write_memory8(static_cast<uint16_t>(address + 1), value >> 8);
}

namespace {

// One bit per address from the first tape routine to the last: the monitor's idle loops run in
// the blocks around them, where every fetch asks.
constexpr uint16_t first_trap = *std::min_element(monitor_traps::addresses.begin(), monitor_traps::addresses.end());
constexpr uint16_t last_trap = *std::max_element(monitor_traps::addresses.begin(), monitor_traps::addresses.end());
constexpr std::array<uint8_t, (last_trap - first_trap) / 8 + 1> trap_bits = [] {
    std::array<uint8_t, (last_trap - first_trap) / 8 + 1> bits{};
    for (uint16_t trap : monitor_traps::addresses) {
        const unsigned offset = trap - first_trap;
        bits[offset / 8] = static_cast<uint8_t>(bits[offset / 8] | 1u << (offset % 8));
    }
    return bits;
}();

bool at_trap(uint16_t address) {
    const unsigned offset = static_cast<uint16_t>(address - first_trap);
    return offset <= last_trap - first_trap && (trap_bits[offset / 8] >> (offset % 8) & 1);
}

}  // namespace

// R counts after the read, which nothing can tell apart, so that the bank state is read once.
uint8_t Z80::fetch_opcode_mapped() {
    if ((memory->bank_state & MEMORY::BANK_MONITOR_ROM) && at_trap(pc)) {
        ++refresh_count;
        return tape_hook();
    }
    const uint8_t op = static_cast<uint8_t>(memory->read_memory8(pc++));
    ++refresh_count;
    return op;
}

// The monitor's tape routine at PC runs on the data recorder at once; the RET returned in place
// of its first byte hands the outcome in A and the carry to the routine's caller.
uint8_t Z80::tape_hook() {
    time_snapshot = cycles_left;
    const bool success = monitor_traps::run(memory->tape, pc);
    report_tape_result(success);
    return 0xC9;
}
