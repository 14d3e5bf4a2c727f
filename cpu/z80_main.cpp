// The execution loop and the unprefixed instruction set, kept in one unit so that the dispatch
// inlines into the loop. Each opcode has its own handler, specialised at compile time.
#include <array>
#include <utility>

#include "cpu/z80.h"
#include "cpu/z80_alu.h"
#include "cpu/z80_bus.h"
#include "cpu/z80_tables.h"

template <uint8_t code>
uint8_t Z80::read_operand() {
    if constexpr (code == 6)
        return memory->read8(hl());
    else
        return regs[operand_register(code)];
}

template <uint8_t code>
void Z80::write_operand(uint8_t value) {
    if constexpr (code == 6)
        memory->write8(hl(), value);
    else
        regs[operand_register(code)] = value;
}

// Register pairs by bits 4-5 of the opcode; `with_af` selects AF in place of SP (PUSH, POP).
template <uint8_t p, bool with_af>
uint16_t Z80::read_pair() const {
    if constexpr (p == 3) {
        if constexpr (with_af)
            return pair(REG_F);
        else
            return sp;
    } else {
        return pair(static_cast<uint8_t>(2 * p));
    }
}

template <uint8_t p, bool with_af>
void Z80::write_pair(uint16_t value) {
    if constexpr (p == 3) {
        if constexpr (with_af)
            set_pair(REG_F, value);
        else
            sp = value;
    } else {
        set_pair(static_cast<uint8_t>(2 * p), value);
    }
}

template <uint8_t op>
void Z80::unprefixed() {
    using namespace z80_tables;
    constexpr uint8_t x = op >> 6;
    constexpr uint8_t y = (op >> 3) & 7;
    constexpr uint8_t z = op & 7;
    constexpr uint8_t p = y >> 1;
    constexpr bool q = y & 1;
    uint8_t& a = regs[REG_A];
    uint8_t& f = regs[REG_F];

    if constexpr (x == 1) {
        if constexpr (op == 0x76) {
            // HALT stays on itself: each pass runs it again until an interrupt steps past it.
            halted = 1;
            pc = static_cast<uint16_t>(pc - 1);
        } else {
            write_operand<y>(read_operand<z>());
        }
    } else if constexpr (x == 2) {
        alu8(y, read_operand<z>());
    } else if constexpr (x == 0) {
        if constexpr (z == 0) {
            if constexpr (y == 0) {
            } else if constexpr (y == 1) {
                const uint16_t swapped = af_alt;
                af_alt = af();
                set_af(swapped);
            } else if constexpr (y == 2) {
                if (--regs[REG_B] != 0) {
                    cycles_left -= 5;
                    relative_jump();
                } else {
                    pc = static_cast<uint16_t>(pc + 1);
                }
            } else if constexpr (y == 3) {
                relative_jump();
            } else {
                if (condition(y - 4)) {
                    cycles_left -= 5;
                    relative_jump();
                } else {
                    pc = static_cast<uint16_t>(pc + 1);
                }
            }
        } else if constexpr (z == 1) {
            if constexpr (!q)
                write_pair<p, false>(fetch_word());
            else
                set_hl(add16(hl(), read_pair<p, false>()));
        } else if constexpr (z == 2) {
            if constexpr (op == 0x02) memory->write8(bc(), a);
            if constexpr (op == 0x12) memory->write8(de(), a);
            if constexpr (op == 0x22) write_word(fetch_word(), hl());
            if constexpr (op == 0x32) memory->write8(fetch_word(), a);
            if constexpr (op == 0x0A) a = memory->read8(bc());
            if constexpr (op == 0x1A) a = memory->read8(de());
            if constexpr (op == 0x2A) set_hl(read_word(fetch_word()));
            if constexpr (op == 0x3A) a = memory->read8(fetch_word());
        } else if constexpr (z == 3) {
            write_pair<p, false>(static_cast<uint16_t>(read_pair<p, false>() + (q ? -1 : 1)));
        } else if constexpr (z == 4) {
            if constexpr (y == 6) {
                const uint16_t address = hl();
                memory->write8(address, inc8(memory->read8(address)));
            } else {
                write_operand<y>(inc8(read_operand<y>()));
            }
        } else if constexpr (z == 5) {
            if constexpr (y == 6) {
                const uint16_t address = hl();
                memory->write8(address, dec8(memory->read8(address)));
            } else {
                write_operand<y>(dec8(read_operand<y>()));
            }
        } else if constexpr (z == 6) {
            write_operand<y>(fetch_byte());
        } else {
            const uint8_t old = a;
            if constexpr (y == 0) {
                a = static_cast<uint8_t>(old << 1 | old >> 7);
                f = static_cast<uint8_t>((f & 0xC4) | (a & 0x28) | (old >> 7));
            } else if constexpr (y == 1) {
                a = static_cast<uint8_t>(old >> 1 | old << 7);
                f = static_cast<uint8_t>((f & 0xC4) | (a & 0x28) | (old & 1));
            } else if constexpr (y == 2) {
                a = static_cast<uint8_t>(old << 1 | (f & FLAG_C));
                f = static_cast<uint8_t>((f & 0xC4) | (a & 0x28) | (old >> 7));
            } else if constexpr (y == 3) {
                a = static_cast<uint8_t>(old >> 1 | (f & FLAG_C) << 7);
                f = static_cast<uint8_t>((f & 0xC4) | (a & 0x28) | (old & 1));
            } else if constexpr (y == 4) {
                const unsigned index = old | (f & FLAG_C) << 8 | ((f >> 4) & 1) << 9 | ((f >> 1) & 1) << 10;
                set_af(daa_table[index]);
            } else if constexpr (y == 5) {
                a = static_cast<uint8_t>(~old);
                f = static_cast<uint8_t>((f & 0xC5) | (a & 0x28) | FLAG_H | FLAG_N);
            } else if constexpr (y == 6) {
                f = static_cast<uint8_t>((f & 0xC5) | (a & 0x28) | FLAG_C);
            } else {
                f = static_cast<uint8_t>(((f & 0xC5) | (a & 0x28) | ((f & FLAG_C) << 4)) ^ FLAG_C);
            }
        }
    } else {
        if constexpr (z == 0) {
            if (condition(y)) {
                cycles_left -= 6;
                pc = pop_word();
            }
        } else if constexpr (z == 1) {
            if constexpr (!q) {
                write_pair<p, true>(pop_word());
            } else if constexpr (p == 0) {
                pc = pop_word();
            } else if constexpr (p == 1) {
                const uint16_t old_bc = bc(), old_de = de(), old_hl = hl();
                set_bc(bc_alt);
                set_de(de_alt);
                set_hl(hl_alt);
                bc_alt = old_bc;
                de_alt = old_de;
                hl_alt = old_hl;
            } else if constexpr (p == 2) {
                pc = hl();
            } else {
                sp = hl();
            }
        } else if constexpr (z == 2) {
            if (condition(y))
                pc = fetch_word();
            else
                pc = static_cast<uint16_t>(pc + 2);
        } else if constexpr (z == 3) {
            if constexpr (y == 0) {
                pc = fetch_word();
            } else if constexpr (y == 1) {
                execute_cb();
            } else if constexpr (y == 2) {
                const uint8_t port = fetch_byte();
                io->write_port8(static_cast<uint32_t>(a << 8 | port), a);
            } else if constexpr (y == 3) {
                const uint8_t port = fetch_byte();
                a = static_cast<uint8_t>(io->read_port8(static_cast<uint32_t>(a << 8 | port)));
            } else if constexpr (y == 4) {
                const uint16_t old = read_word(sp);
                write_word(sp, hl());
                set_hl(old);
            } else if constexpr (y == 5) {
                const uint16_t old = de();
                set_de(hl());
                set_hl(old);
            } else if constexpr (y == 6) {
                iff1 = iff2 = 0;
            } else {
                // The instruction after EI runs in the same pass, so no interrupt comes between.
                iff1 = iff2 = 1;
                run_nested(fetch_opcode());
            }
        } else if constexpr (z == 4) {
            if (condition(y)) {
                cycles_left -= 7;
                const uint16_t target = fetch_word();
                push_word(pc);
                pc = target;
            } else {
                pc = static_cast<uint16_t>(pc + 2);
            }
        } else if constexpr (z == 5) {
            if constexpr (!q) {
                push_word(read_pair<p, true>());
            } else if constexpr (p == 0) {
                const uint16_t target = fetch_word();
                push_word(pc);
                pc = target;
            } else if constexpr (p == 1) {
                execute_index(REG_IXL);
            } else if constexpr (p == 2) {
                execute_ed();
            } else {
                execute_index(REG_IYL);
            }
        } else if constexpr (z == 6) {
            alu8(y, fetch_byte());
        } else {
            push_word(pc);
            pc = y * 8;
        }
    }
}

template <std::size_t... ops>
constexpr std::array<Z80::Handler, 256> Z80::make_unprefixed_handlers(std::index_sequence<ops...>) {
    return {{&Z80::unprefixed_entry<static_cast<uint8_t>(ops)>...}};
}

constexpr std::array<Z80::Handler, 256> Z80::unprefixed_handlers =
    make_unprefixed_handlers(std::make_index_sequence<256>{});

// Inline into the loop; the nested runs (after EI or a prefix) call it through run_nested.
[[gnu::always_inline]] inline void Z80::execute_opcode(uint8_t op) {
    instruction_address = static_cast<uint16_t>(pc - 1);
    time_snapshot = cycles_left;
    cycles_left -= z80_tables::cycles_main[op];
    unprefixed_handlers[op](*this);
}

void Z80::run_nested(uint8_t op) {
    if (chain_depth == chain_limit) {
        chain_pending = true;
        pending_opcode = op;
        return;
    }
    ++chain_depth;
    execute_opcode(op);
    --chain_depth;
}

// Runs the rest of a deferred chain, one pass per piece, while the grant lasts; no interrupt
// check comes between the pieces. Answers whether the chain is complete.
bool Z80::resume_chain() {
    while (chain_pending && cycles_left > 0) {
        time_snapshot = cycles_left;
        chain_pending = false;
        const uint8_t op = pending_opcode;
        pending_opcode = 0;  // as in a processor that never deferred one
        execute_opcode(op);
    }
    return !chain_pending;
}

// The time taken at an instruction's end is what an interrupt acceptance after it sees. Only
// this cold path needs it: `execute_opcode` takes the time afresh on entry.
void Z80::end_instruction_pass() {
    time_snapshot = cycles_left;
    if (irq_request) check_interrupts();
}

// One pass of the loop that runs an instruction: fetched from the memory map `bus`, which the
// caller holds in a register.
[[gnu::always_inline]] inline void Z80::instruction_pass(CpuBus& bus) {
    const uint32_t address = pc;
    const uint8_t* const block = bus.cpu_fetch[address / CpuBus::fetch_block_size];
    uint8_t op;
    if (block != nullptr) [[likely]] {
        op = block[address % CpuBus::fetch_block_size];
        pc = static_cast<uint16_t>(address + 1);
        ++refresh_count;
    } else {
        op = fetch_opcode_mapped();
    }
    execute_opcode(op);
}

// What follows an instruction pass when an interrupt is requested or a chain was deferred: the
// rest of the chain, then the interrupt check. Answers false while the chain is incomplete,
// which happens only when the grant is used up.
bool Z80::end_pass() {
    if (!resume_chain()) return false;
    end_instruction_pass();
    return true;
}

// A pass of its own, with its own interrupt check.
void Z80::wait_for_blanking(int32_t blanking_point) {
    time_snapshot = cycles_left;
    cycles_left = blanking_point;
    if (irq_request) check_interrupts();
}

// The line in two parts. Above the blanking point a video RAM access makes the processor wait
// for the horizontal blank, so each pass looks for one, with the interrupt request and a
// deferred chain in one test. From the blanking point on nothing waits, and the blank's flags
// are cleared before every pass.
// stop_after_pass(instruction_ran) ends the grant early when it answers true. Debugged, it is
// also asked between the pieces of a chain (chain_limit is 0 then), where a stop leaves the
// chain pending for the next grant.
template <bool debugged, typename StopCheck>
void Z80::run(int32_t cycles, int32_t blanking_point, StopCheck stop_after_pass) {
    start_time_us = clock.emulated_time_us;
    cycles_left += cycles;
    grant_total = cycles_left;
    slice_budget = cycles_left;
    clock.live_clock = this;
    CpuBus& bus = *memory;

    bool stopped = false;
    if (chain_pending) [[unlikely]] {
        const bool chain_complete = resume_chain();
        if (chain_complete) end_instruction_pass();
        if constexpr (debugged) stopped = chain_complete && stop_after_pass(true);
    }
    // A stop between the pieces of a chain, before the rest of it runs.
    const auto stops_inside_chain = [&] {
        if constexpr (debugged) return chain_pending && stop_after_pass(true);
        return false;
    };
    while (!stopped && cycles_left > blanking_point) {
        if (bus.vram_access_flag) [[unlikely]] {
            wait_for_blanking(blanking_point);
            stopped = stop_after_pass(false);
        } else {
            instruction_pass(bus);
            if (stops_inside_chain()) {
                stopped = true;
                break;
            }
            if ((irq_request | chain_pending) && !end_pass()) [[unlikely]]
                break;
            stopped = stop_after_pass(true);
        }
    }
    while (!stopped && cycles_left > 0) {
        bus.vram_access_flag = 0;
        bus.line_status = 0;
        instruction_pass(bus);
        if (stops_inside_chain()) break;
        if ((irq_request | chain_pending) && !end_pass()) [[unlikely]]
            break;
        stopped = stop_after_pass(true);
    }

    slice_budget = cycles_left;
    time_snapshot = cycles_left;
    store_time();
    clock.live_clock = nullptr;
}

void Z80::execute(int32_t cycles) {
    run<false>(cycles, blanking_point_of(cycles), [](bool) { return false; });
}

void Z80::execute_until(int32_t cycles, uint16_t first_stop, uint16_t second_stop) {
    run<false>(cycles, blanking_point_of(cycles),
               [this, first_stop, second_stop](bool) { return pc == first_stop || pc == second_stop; });
}

void Z80::execute_debugged(int32_t cycles, Z80DebugHooks& hooks) {
    debugged_blanking_point = blanking_point_of(cycles);
    resume_debugged_from(cycles, hooks);
}

void Z80::resume_debugged(Z80DebugHooks& hooks) { resume_debugged_from(0, hooks); }

void Z80::resume_debugged_from(int32_t cycles, Z80DebugHooks& hooks) {
    hooks.grant_starting();
    chain_limit = 0;
    run<true>(cycles, debugged_blanking_point,
              [&hooks](bool instruction_ran) { return hooks.after_pass(instruction_ran); });
    chain_limit = MAX_CHAIN_DEPTH;
}
