#include "debugger/debugger.h"

#include <algorithm>

#include "bus/io.h"
#include "bus/memory.h"
#include "cpu/z80.h"
#include "debugger/disassembler.h"

namespace debugger {

namespace {

// SP is compared as a distance, so that a stack at the top of memory wraps as the processor's does.
bool rose_above(uint16_t sp, uint16_t base) {
    const auto distance = static_cast<uint16_t>(sp - base);
    return distance != 0 && distance < 0x8000;
}

// The length of what step over steps over, or 0 for an instruction it steps into.
uint8_t stepped_over_length(const std::array<uint8_t, 4>& bytes) {
    const uint8_t op = bytes[0];
    if (op == 0xCD || (op & 0xC7) == 0xC4) return 3;  // CALL, CALL cc
    if ((op & 0xC7) == 0xC7 || op == 0x76) return 1;  // RST, HALT
    if (op == 0xED && (bytes[1] & 0xF4) == 0xB0) return 2;  // LDIR, CPIR, INIR, OTIR and the decrementing ones
    return 0;
}

bool is_return(const std::array<uint8_t, 4>& bytes) {
    const uint8_t op = bytes[0];
    if (op == 0xC9 || (op & 0xC7) == 0xC0) return true;  // RET, RET cc
    return op == 0xED && (bytes[1] & 0xC7) == 0x45;       // RETN, RETI
}

}  // namespace

Debugger::Debugger(Z80& processor, MEMORY& memory_map, IO& ports, I8255& parallel)
    : cpu(processor), memory(memory_map), io(ports), ppi(parallel), bus(memory_map, ports, *this) {}

Debugger::~Debugger() {
    if (session) end_session();
}

void Debugger::start_session() {
    if (session) return;
    session = true;
    is_stopped = false;
    mode = Mode::run;
    interrupts_seen = cpu.interrupts_accepted;
    record_pending(false);
    hook_watches();
}

void Debugger::end_session() {
    if (!session) return;
    session = false;
    is_stopped = false;
    mode = Mode::run;
    bus.release(cpu);
}

// The session bus leaves the watched pages off its fast path.
void Debugger::hook_watches() {
    uint32_t read_pages = 0;
    uint32_t write_pages = 0;
    for (const Watchpoint& watch : watchpoint_list) {
        if (watch.space == Watchpoint::Space::port) continue;
        for (uint32_t page = watch.first / CpuBus::page_size; page <= watch.last / CpuBus::page_size; ++page) {
            if (watch.reads) read_pages |= 1u << page;
            if (watch.writes) write_pages |= 1u << page;
        }
    }
    bus.watch_pages(read_pages, write_pages);
}

int Debugger::add_breakpoint(uint16_t address, std::optional<Condition> condition, uint64_t stop_from_hit) {
    Breakpoint breakpoint;
    breakpoint.id = next_id++;
    breakpoint.address = address;
    breakpoint.condition = std::move(condition);
    breakpoint.stop_from_hit = std::max<uint64_t>(stop_from_hit, 1);
    breakpoint_list.push_back(std::move(breakpoint));
    breakpoint_addresses[address] = true;
    return breakpoint_list.back().id;
}

int Debugger::add_watchpoint(Watchpoint watchpoint) {
    watchpoint.id = next_id++;
    watchpoint.hits = 0;
    if (watchpoint.first > watchpoint.last) std::swap(watchpoint.first, watchpoint.last);
    if (watchpoint.space == Watchpoint::Space::port) {
        watchpoint.first &= 0xFF;
        watchpoint.last &= 0xFF;
    }
    watchpoint_list.push_back(watchpoint);
    hook_watches();
    return watchpoint.id;
}

bool Debugger::remove(int id) {
    const auto breakpoint = std::find_if(breakpoint_list.begin(), breakpoint_list.end(),
                                         [id](const Breakpoint& b) { return b.id == id; });
    if (breakpoint != breakpoint_list.end()) {
        const uint16_t address = breakpoint->address;
        breakpoint_list.erase(breakpoint);
        breakpoint_addresses[address] = std::any_of(breakpoint_list.begin(), breakpoint_list.end(),
                                                    [address](const Breakpoint& b) { return b.address == address; });
        return true;
    }
    const auto watch = std::find_if(watchpoint_list.begin(), watchpoint_list.end(),
                                    [id](const Watchpoint& w) { return w.id == id; });
    if (watch == watchpoint_list.end()) return false;
    watchpoint_list.erase(watch);
    hook_watches();
    return true;
}

void Debugger::remove_all() {
    breakpoint_list.clear();
    watchpoint_list.clear();
    breakpoint_addresses.reset();
    hook_watches();
}

// --- running on ---------------------------------------------------------------------------

void Debugger::resume(Mode new_mode) {
    mode = new_mode;
    is_stopped = false;
    instructions_at_resume = instructions;
    // Registers or memory may have been changed while it stood.
    record_pending(pending.after_interrupt);
}

void Debugger::continue_running() { resume(Mode::run); }

void Debugger::step_into(uint32_t count) {
    steps_left = std::max<uint32_t>(count, 1);
    resume(Mode::step_into);
}

void Debugger::step_over() {
    const uint8_t length = stepped_over_length(pending.bytes);
    if (length == 0) {
        step_into();
        return;
    }
    target = static_cast<uint16_t>(pending.pc + length);
    base_sp = cpu.sp;
    resume(Mode::step_over);
}

void Debugger::step_out() {
    base_sp = cpu.sp;
    resume(Mode::step_out);
}

void Debugger::run_to(uint16_t address) {
    target = address;
    resume(Mode::run_to);
}

void Debugger::pause() {
    if (!session || is_stopped) return;
    record_pending(pending.after_interrupt);
    stop_with({.reason = StopReason::pause});
}

void Debugger::stop_with(const Stop& reason) {
    stop = reason;
    is_stopped = true;
    mode = Mode::run;
    cycles_of_last_run = cycles_seen - cycles_at_stop;
    cycles_at_stop = cycles_seen;
}

// --- the debugged frame ---------------------------------------------------------------------

// Not at the frame the machine stood before when it was let run on: that one is the present
// frame, not the next.
bool Debugger::frame_starting() {
    if (!session || !frame_break || instructions == instructions_at_resume) return false;
    frame_break = false;
    stop_with({.reason = StopReason::frame});
    return true;
}

// A frame a session stopped may be finished after the session ended: then on the machine's
// own bus.
bool Debugger::run_line(int32_t cycles) {
    if (session) bus.enter(cpu);
    cpu.execute_debugged(cycles, *this);
    if (session) bus.leave();
    return !is_stopped;
}

bool Debugger::resume_line() {
    if (session) bus.enter(cpu);
    cpu.resume_debugged(*this);
    if (session) bus.leave();
    return !is_stopped;
}

// --- what the processor tells ---------------------------------------------------------------

// Cycles are counted per grant, from where the last one left the count, so that nothing done
// to the processor between grants (a reset, a restored state) upsets the count; the
// instruction it stands at is read afresh for the same reason.
void Debugger::grant_starting() {
    grant_base = cycles_seen;
    record_pending(pending.after_interrupt);
}

void Debugger::record_pending(bool after_interrupt) {
    pending.cycle = cycles_seen;
    pending.t_states = 0;
    pending.pc = cpu.next_instruction();
    pending.af = cpu.af();
    pending.bc = cpu.bc();
    pending.de = cpu.de();
    pending.hl = cpu.hl();
    pending.ix = cpu.ix();
    pending.iy = cpu.iy();
    pending.sp = cpu.sp;
    for (uint16_t i = 0; i < pending.bytes.size(); ++i) pending.bytes[i] = memory.peek(static_cast<uint16_t>(pending.pc + i));
    pending.after_interrupt = after_interrupt;
    pending.tape_operation = false;
}

bool Debugger::after_pass(bool instruction_ran) {
    cycles_seen = grant_base + static_cast<uint64_t>(cpu.grant_total - cpu.cycles_left);
    if (!session) return false;
    const bool interrupted = cpu.interrupts_accepted != interrupts_seen;
    if (!instruction_ran && !interrupted) return false;
    interrupts_seen = cpu.interrupts_accepted;

    Passed passed{instruction_ran, interrupted, pending.pc, false};
    if (instruction_ran) {
        pending.t_states = static_cast<uint32_t>(cycles_seen - pending.cycle);
        pending.tape_operation = tape_done.has_value();
        ring.push(pending);
        ++instructions;
        if (sink) sink->instruction_run(pending);
        passed.returned = is_return(pending.bytes);
    }
    record_pending(interrupted);
    // Most passes give no reason to look further.
    const bool heard = watch_hit || tape_done || (interrupted && interrupt_break);
    if (mode == Mode::run && !heard && !breakpoint_addresses[pending.pc]) return false;
    const std::optional<Stop> reason = reason_to_stop(passed);
    watch_hit.reset();
    tape_done.reset();
    if (!reason) return false;
    stop_with(*reason);
    return true;
}

std::optional<Stop> Debugger::reason_to_stop(const Passed& passed) {
    // A HALT runs again and again until an interrupt: only its first run counts as reaching it.
    const bool halt_repeat = passed.instruction_ran && cpu.halted && passed.pc == pending.pc;
    std::optional<Stop> breakpoint = breakpoint_stop(halt_repeat);
    if (watch_hit) return watch_hit;
    if (breakpoint) return breakpoint;
    if (passed.interrupted && interrupt_break) {
        interrupt_break = false;
        return Stop{.reason = StopReason::interrupt};
    }
    if (tape_done && tape_break) {
        tape_break = false;
        return Stop{.reason = StopReason::tape, .tape = *tape_done};
    }
    if (step_done(passed, halt_repeat)) return Stop{.reason = mode == Mode::run_to ? StopReason::run_to : StopReason::step};
    return std::nullopt;
}

// Every breakpoint at PC whose condition holds counts the hit; the first that has reached its
// count stops.
std::optional<Stop> Debugger::breakpoint_stop(bool halt_repeat) {
    if (halt_repeat || !breakpoint_addresses[pending.pc]) return std::nullopt;
    std::optional<Stop> found;
    for (Breakpoint& breakpoint : breakpoint_list) {
        if (breakpoint.address != pending.pc) continue;
        if (breakpoint.condition && !holds(*breakpoint.condition, cpu, memory)) continue;
        ++breakpoint.hits;
        if (!found && breakpoint.hits >= breakpoint.stop_from_hit) found = Stop{.reason = StopReason::breakpoint, .id = breakpoint.id};
    }
    return found;
}

bool Debugger::step_done(const Passed& passed, bool halt_repeat) {
    switch (mode) {
        case Mode::run: return false;
        case Mode::step_into: return passed.instruction_ran && --steps_left == 0;
        case Mode::step_over: return (pending.pc == target && !rose_above(base_sp, cpu.sp)) || rose_above(cpu.sp, base_sp);
        case Mode::step_out: return passed.returned && rose_above(cpu.sp, base_sp);
        case Mode::run_to: return pending.pc == target && !halt_repeat;
    }
    return false;
}

uint8_t Debugger::pending_length() { return disassemble_into(scratch, std::span<const uint8_t>(pending.bytes), pending.pc); }

void Debugger::accessed(Access access, uint16_t address, uint8_t value) {
    if (!session) return;
    const bool port = access == Access::port_in || access == Access::port_out;
    const bool read = access == Access::memory_read || access == Access::port_in;
    const uint16_t place = port ? static_cast<uint16_t>(address & 0xFF) : address;
    for (Watchpoint& watch : watchpoint_list) {
        if ((watch.space == Watchpoint::Space::port) != port) continue;
        if (place < watch.first || place > watch.last || !(read ? watch.reads : watch.writes)) continue;
        // The instruction's own bytes are fetched, not read as data.
        if (access == Access::memory_read && static_cast<uint16_t>(address - pending.pc) < pending_length()) continue;
        ++watch.hits;
        if (!watch_hit) {
            watch_hit = Stop{.reason = StopReason::watchpoint, .id = watch.id, .access = access, .address = place,
                             .value = value, .instruction = pending.pc};
        }
    }
}

void Debugger::tape_operation(CpuBus::TapeOperation operation) {
    if (session) tape_done = operation;
}

}  // namespace debugger
