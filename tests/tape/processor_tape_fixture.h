// The processor over the machine's own memory with the monitor ROM mapped and the data recorder
// inside it, running code of ours from 0x2000 with a return address (0x2800) on the stack.
#pragma once

#include <memory>
#include <utility>

#include "bus/memory.h"
#include "cpu/z80.h"
#include "tape_fixture.h"

class ProcessorTapeTest : public TapeTest {
protected:
    static constexpr uint16_t code = 0x2000;
    static constexpr uint16_t return_address = 0x2800;
    static constexpr uint16_t stack_top = 0xF000;

    void SetUp() override {
        TapeTest::SetUp();
        machine->tape.events = &events;
        machine->bank_state = MEMORY::BANK_MONITOR_ROM;
        machine->rebuild_pages();
        cpu.memory = machine.get();
        cpu.io = &no_ports;
        cpu.irq_controller = &no_interrupts;
        cpu.reset();
        put(stack_top, {return_address & 0xFF, return_address >> 8});
        start(code);
    }

    void start(uint16_t address) {
        cpu.pc = address;
        cpu.sp = stack_top;
    }

    void put(uint16_t address, const std::vector<uint8_t>& bytes) {
        std::copy(bytes.begin(), bytes.end(), machine->ram.begin() + address);
    }
    std::vector<uint8_t> machine_bytes(uint16_t address, size_t count) const {
        return {machine->ram.begin() + address, machine->ram.begin() + address + static_cast<std::ptrdiff_t>(count)};
    }

    // A and F before a tape call, and after it: on success A = 0 with S, Z and P/V kept; on
    // failure A = 1, carry set, H and N clear, bits 5 and 3 from the old A.
    using AF = std::pair<uint8_t, uint8_t>;
    static constexpr AF entry{0xA8, 0xD7};
    static constexpr AF succeeded{0x00, 0xC4};
    static constexpr AF failed{0x01, 0xED};

    void enter_with(AF a_f) {
        cpu.set_reg(Z80::REG_A, a_f.first);
        cpu.set_reg(Z80::REG_F, a_f.second);
    }
    AF a_f() const { return {cpu.reg(Z80::REG_A), cpu.reg(Z80::REG_F)}; }

    // Runs one pass of the execution loop (one instruction) and answers the cycles it cost.
    int32_t run_pass() {
        cpu.cycles_left = 0;
        cpu.execute(1);
        return 1 - cpu.cycles_left;
    }

    MachineClock clock;
    std::unique_ptr<MEMORY> machine = std::make_unique<MEMORY>(clock);
    Z80 cpu{clock};
    NullDevice no_ports;
    NullDevice no_interrupts;
};
