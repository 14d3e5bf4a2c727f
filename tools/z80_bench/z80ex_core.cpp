// The benchmark's runs on Debian's z80ex, over 64 KB of plain RAM with every port reading FF.
#include <z80ex/z80ex.h>

#include <chrono>
#include <memory>

#include "tools/cpm/cpm_machine.h"
#include "tools/z80_bench/bench_run.h"

namespace z80_bench {

namespace {

Z80EX_BYTE read_memory(Z80EX_CONTEXT*, Z80EX_WORD address, int, void* memory) {
    return static_cast<uint8_t*>(memory)[address];
}
void write_memory(Z80EX_CONTEXT*, Z80EX_WORD address, Z80EX_BYTE value, void* memory) {
    static_cast<uint8_t*>(memory)[address] = value;
}
Z80EX_BYTE read_port(Z80EX_CONTEXT*, Z80EX_WORD, void*) { return 0xFF; }
void write_port(Z80EX_CONTEXT*, Z80EX_WORD, Z80EX_BYTE, void*) {}
Z80EX_BYTE read_interrupt_vector(Z80EX_CONTEXT*, void*) { return 0xFF; }

constexpr int64_t end_check_t_states = 100'000;

// z80ex with the work's memory and the interrupt line of our harness: raised every
// `interrupt_every` T-states and held until the processor takes it.
class Z80exMachine {
public:
    explicit Z80exMachine(const Work& work)
        : memory(work.image),
          cpu(z80ex_create(read_memory, memory.data(), write_memory, memory.data(), read_port, nullptr, write_port,
                           nullptr, read_interrupt_vector, nullptr),
              &z80ex_destroy),
          interrupt_every(work.interrupt_every),
          next_interrupt(work.interrupt_every) {
        z80ex_set_reg(cpu.get(), regSP, cpm::STACK_TOP);
        z80ex_set_reg(cpu.get(), regPC, cpm::LOAD_ADDRESS);
    }

    // Runs for at least `t_states` more; without interrupts the loop is z80ex_step alone.
    void run_for(int64_t t_states_more) {
        const int64_t until = t_states + t_states_more;
        if (interrupt_every == 0) {
            while (t_states < until) t_states += z80ex_step(cpu.get());
        } else {
            while (t_states < until) step();
        }
    }
    // One step: an instruction, or a prefix z80ex runs on its own; answers whether it was a whole
    // instruction.
    bool step() {
        t_states += z80ex_step(cpu.get());
        // As on our processor, a request raised during an instruction is taken after the next;
        // z80ex refuses it after a prefix or EI.
        if (pending) {
            const int taken = z80ex_int(cpu.get());
            if (taken > 0) {
                t_states += taken;
                pending = false;
            }
        }
        if (interrupt_every > 0 && t_states >= next_interrupt) {
            pending = true;
            next_interrupt += interrupt_every;
        }
        return z80ex_last_op_type(cpu.get()) == 0;
    }
    bool halted_at_the_end() { return z80ex_doing_halt(cpu.get()) && z80ex_get_reg(cpu.get(), regPC) == cpm::WARM_BOOT; }

    std::vector<uint8_t> memory;
    std::unique_ptr<Z80EX_CONTEXT, decltype(&z80ex_destroy)> cpu;
    int64_t t_states = 0;

private:
    int64_t interrupt_every;
    int64_t next_interrupt;
    bool pending = false;
};

}  // namespace

Run run_z80ex(const Work& work) {
    Z80exMachine machine(work);
    const auto start = std::chrono::steady_clock::now();
    if (work.to_the_end) {
        // Checked now and then, so that the loop stays z80ex_step alone; HALT counts on.
        while (!machine.halted_at_the_end()) machine.run_for(end_check_t_states);
    } else {
        machine.run_for(work.t_states);
    }
    Run run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.t_states = machine.t_states;
    run.checksum = image_checksum(machine.memory.data());
    return run;
}

std::vector<int64_t> z80ex_t_states_at(const Work& work, const std::vector<int64_t>& instructions) {
    Z80exMachine machine(work);
    std::vector<int64_t> t_states;
    int64_t counted = 0;
    for (int64_t target : instructions) {
        while (counted < target) counted += machine.step() ? 1 : 0;
        t_states.push_back(machine.t_states);
    }
    return t_states;
}

}  // namespace z80_bench
