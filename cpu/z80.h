// The machine's Z80: runs whole instructions against a granted number of clock cycles, keeps the
// emulated time, accepts maskable and non-maskable interrupts and diverts opcode fetches at the
// monitor's tape routines to the data recorder.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "cpu/cpu_bus.h"
#include "cpu/debug_hooks.h"
#include "device/device.h"
#include "device/machine_clock.h"

class Z80 final : public DEVICE, public EmulatedClock {
public:
    // The clock whose rate the processor runs at and whose time it keeps.
    explicit Z80(MachineClock& machine_clock) : clock(machine_clock) {}
    Z80(const Z80&) = delete;
    Z80& operator=(const Z80&) = delete;

    static constexpr int32_t SIG_NMI = 101;
    static constexpr int32_t SIG_BUS_REQUEST = 102;

    // Register bytes, laid out so that each pair's low register sits below its high one.
    enum Register : uint8_t { REG_C, REG_B, REG_E, REG_D, REG_L, REG_H, REG_F, REG_A, REG_IXL, REG_IXH, REG_IYL, REG_IYH };

    void reset() override;
    void receive_signal(int32_t id, uint32_t value, uint32_t mask) override;
    void set_interrupt_request(bool line, bool latch, int32_t bit) override;
    void execute(int32_t cycles) override;
    int32_t get_executed_cycles() override { return slice_budget - cycles_left; }
    uint16_t get_prev_pc() override { return instruction_address; }
    uint16_t get_pc() override { return pc; }
    void set_pc(uint16_t address) override { pc = address; }

    // Every register and every part of the execution loop's own state, in one order.
    template <class Archive>
    void state(Archive& archive);

    int64_t now_us() const override;
    int64_t now_ns() const override;

    // For a harness that serves calls at fixed addresses: runs as `execute` does, but returns
    // as soon as an instruction ends with PC at first_stop or second_stop (after at least one
    // pass). Cycles not yet run stay in `remaining_cycles`.
    void execute_until(int32_t cycles, uint16_t first_stop, uint16_t second_stop);
    int32_t remaining_cycles() const { return cycles_left; }

    // For a debugger: runs a line's grant as `execute` does, telling `hooks` of every pass, and
    // returns early when they ask for a stop; resume_debugged then runs the rest of that grant,
    // with the line's blanking point where it was. The instruction after an EI or a prefix
    // that changes nothing, which runs in its EI's pass, is a pass of its own here: the stop
    // may come between the two, and no interrupt does.
    void execute_debugged(int32_t cycles, Z80DebugHooks& hooks);
    void resume_debugged(Z80DebugHooks& hooks);
    // Where the next instruction begins: PC, or, between an EI and the instruction it runs
    // with, that instruction, whose opcode has been fetched already.
    uint16_t next_instruction() const { return chain_pending ? static_cast<uint16_t>(pc - 1) : pc; }
    // Sends the processor to an address, out of a HALT and out of any chain it was inside.
    void jump_to(uint16_t address) {
        pc = address;
        halted = 0;
        chain_pending = false;
    }

    uint8_t reg(Register r) const { return regs[r]; }
    void set_reg(Register r, uint8_t value) { regs[r] = value; }
    // R: bit 7 as last loaded, bits 0-6 counting opcode fetches.
    uint8_t refresh() const { return static_cast<uint8_t>((refresh_high & 0x80) | (refresh_count & 0x7F)); }
    void set_refresh(uint8_t value) {
        refresh_high = value & 0x80;
        refresh_count = value;
    }
    uint16_t af() const { return pair(REG_F); }
    uint16_t bc() const { return pair(REG_C); }
    uint16_t de() const { return pair(REG_E); }
    uint16_t hl() const { return pair(REG_L); }
    uint16_t ix() const { return pair(REG_IXL); }
    uint16_t iy() const { return pair(REG_IYL); }
    void set_af(uint16_t v) { set_pair(REG_F, v); }
    void set_bc(uint16_t v) { set_pair(REG_C, v); }
    void set_de(uint16_t v) { set_pair(REG_E, v); }
    void set_hl(uint16_t v) { set_pair(REG_L, v); }
    void set_ix(uint16_t v) { set_pair(REG_IXL, v); }
    void set_iy(uint16_t v) { set_pair(REG_IYL, v); }

    // Links, set by the machine assembly.
    CpuBus* memory = nullptr;
    DEVICE* io = nullptr;
    DEVICE* irq_controller = nullptr;
    SignalOutputs bus_ack_outputs;

    uint16_t sp = 0;
    uint16_t pc = 0;
    uint16_t af_alt = 0, bc_alt = 0, de_alt = 0, hl_alt = 0;
    uint8_t i = 0;
    uint8_t iff1 = 0;
    uint8_t iff2 = 0;
    uint8_t interrupt_mode = 0;
    uint8_t halted = 0;
    uint32_t irq_request = 0;
    uint32_t irq_latch = 0;
    uint8_t bus_request = 0;

    int32_t cycles_left = 0;
    int32_t grant_total = 0;
    int32_t slice_budget = 0;
    int64_t start_time_us = 0;
    uint16_t instruction_address = 0;
    // Counts the interrupts accepted (maskable and not), so that a debugger can tell a pass that
    // took one; it wraps, and only its changes mean anything.
    uint32_t interrupts_accepted = 0;

private:
    static constexpr uint32_t NMI_REQUEST = 0x80000000u;
    // Nested instructions (after EI, or a prefix whose next byte runs on its own) deeper than
    // this end the pass and resume in the next one, so the stack and the pass stay bounded.
    static constexpr int32_t MAX_CHAIN_DEPTH = 256;
    // The most cycles a restored state may carry into the next grant, either way.
    static constexpr int32_t LARGEST_CARRY = 1 << 16;

    // On a little-endian host a pair is one 16-bit access to its two bytes.
    uint16_t pair(uint8_t low) const {
        if constexpr (std::endian::native == std::endian::little) {
            uint16_t v;
            std::memcpy(&v, &regs[low], sizeof v);
            return v;
        } else {
            return static_cast<uint16_t>(regs[low] | regs[low + 1] << 8);
        }
    }
    void set_pair(uint8_t low, uint16_t v) {
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(&regs[low], &v, sizeof v);
        } else {
            regs[low] = static_cast<uint8_t>(v);
            regs[low + 1] = static_cast<uint8_t>(v >> 8);
        }
    }

    static constexpr int32_t blanking_point_of(int32_t cycles) { return static_cast<int32_t>(int64_t{cycles} * 63 / 228); }
    template <bool debugged, typename StopCheck>
    void run(int32_t cycles, int32_t blanking_point, StopCheck stop_after_pass);
    void resume_debugged_from(int32_t cycles, Z80DebugHooks& hooks);
    void instruction_pass(CpuBus& bus);
    bool end_pass();
    void wait_for_blanking(int32_t blanking_point);
    void check_interrupts();
    void end_instruction_pass();
    void accept_nmi();
    void accept_irq();
    int64_t elapsed_time_scaled(int32_t cycles) const;
    int64_t time_at(int32_t cycles) const;
    void store_time();

    // Bus operations (cpu/z80_bus.h).
    uint8_t fetch_opcode();
    uint8_t fetch_opcode_mapped();
    uint8_t fetch_byte();
    uint16_t fetch_word();
    uint16_t read_word(uint16_t address);
    void write_word(uint16_t address, uint16_t value);
    uint16_t read_word_bytes(uint16_t address);
    void write_word_bytes(uint16_t address, uint16_t value);
    void push_word(uint16_t value);
    uint16_t pop_word();
    void report_tape_result(bool success);

    // Instruction sets.
    using Handler = void (*)(Z80&);
    static const std::array<Handler, 256> unprefixed_handlers;
    template <std::size_t... ops>
    static constexpr std::array<Handler, 256> make_unprefixed_handlers(std::index_sequence<ops...>);
    template <uint8_t op>
    static void unprefixed_entry(Z80& cpu) { cpu.unprefixed<op>(); }
    template <uint8_t op>
    void unprefixed();
    // Operand codes of bits 0-2 or 3-5: B, C, D, E, H, L, (HL), A.
    static constexpr Register operand_register(uint8_t code) {
        // Code 6 is the memory operand, never looked up; REG_F only fills its place.
        constexpr Register by_code[8] = {REG_B, REG_C, REG_D, REG_E, REG_H, REG_L, REG_F, REG_A};
        return by_code[code & 7];
    }
    template <uint8_t code>
    uint8_t read_operand();
    template <uint8_t code>
    void write_operand(uint8_t value);
    template <uint8_t p, bool with_af>
    uint16_t read_pair() const;
    template <uint8_t p, bool with_af>
    void write_pair(uint16_t value);
    uint16_t read_pair_code(uint8_t p) const;  // BC, DE, HL, SP
    void write_pair_code(uint8_t p, uint16_t value);
    void execute_opcode(uint8_t op);
    void run_nested(uint8_t op);
    bool resume_chain();
    void execute_cb();
    void execute_ed();
    void execute_index(uint8_t index_low);
    void execute_index_cb(uint16_t address);
    void execute_tape_call(uint8_t op);
    void block_step(uint8_t op);

    // ALU helpers (cpu/z80_alu.h).
    void add8(uint8_t v);
    void adc8(uint8_t v);
    void sub8(uint8_t v);
    void sbc8(uint8_t v);
    void and8(uint8_t v);
    void xor8(uint8_t v);
    void or8(uint8_t v);
    void cp8(uint8_t v);
    void alu8(uint8_t operation, uint8_t v);
    uint8_t inc8(uint8_t v);
    uint8_t dec8(uint8_t v);
    uint16_t add16(uint16_t a, uint16_t b);
    void adc16(uint16_t v);
    void sbc16(uint16_t v);
    uint8_t rotate_shift(uint8_t operation, uint8_t v);
    void bit_test(uint8_t n, uint8_t v);
    bool condition(uint8_t code) const;
    void relative_jump();

    MachineClock& clock;
    uint8_t regs[12] = {};
    uint8_t refresh_high = 0;   // bit 7 of R
    uint8_t refresh_count = 0;  // counts on freely; only its low seven bits are R's
    int64_t time_fraction = 0;   // microseconds x clock left over from earlier calls
    int32_t time_snapshot = 0;   // cycles_left at the last point the emulated time was taken
    int32_t chain_depth = 0;     // nesting of the instruction running now
    bool chain_pending = false;  // a nested instruction was deferred to the next pass
    uint8_t pending_opcode = 0;
    int32_t debugged_blanking_point = 0;  // of the line execute_debugged began
    int32_t chain_limit = MAX_CHAIN_DEPTH;  // 0 while debugged: every nested instruction is deferred
};
