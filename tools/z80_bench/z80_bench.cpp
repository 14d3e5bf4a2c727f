// Runs the same ZEXDOC workload for the same number of T-states on our Z80 (over the machine's
// memory map) and on Debian's z80ex, and prints the emulated MHz of each and their ratio. The
// BDOS entry stays a plain RET, so both cores run exactly the instructions of the program.
#include <z80ex/z80ex.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/cpm/cpm_machine.h"

namespace {

constexpr int64_t default_budget = 4'000'000'000;
// Each core runs this many times, alternating, and its fastest run counts: on a shared machine
// the fastest run is the one least disturbed by other work.
constexpr int rounds = 3;
constexpr int32_t slice_cycles = 1'000'000'000;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Answers the T-states actually run (the last instruction may end past the budget).
int64_t run_ours(const std::vector<uint8_t>& program, int64_t budget, double& seconds) {
    cpm::Machine machine(program);
    Z80& cpu = *machine.cpu;
    const auto start = std::chrono::steady_clock::now();
    int64_t run = 0;
    while (run < budget) {
        const int32_t grant = static_cast<int32_t>(std::min<int64_t>(slice_cycles, budget - run));
        const int32_t before = cpu.remaining_cycles();
        cpu.execute(grant);
        run += int64_t{before} + grant - cpu.remaining_cycles();
    }
    seconds = seconds_since(start);
    return run;
}

struct Z80exMemory {
    std::vector<uint8_t> bytes;
};

Z80EX_BYTE read_memory(Z80EX_CONTEXT*, Z80EX_WORD address, int, void* user) {
    return static_cast<Z80exMemory*>(user)->bytes[address];
}
void write_memory(Z80EX_CONTEXT*, Z80EX_WORD address, Z80EX_BYTE value, void* user) {
    static_cast<Z80exMemory*>(user)->bytes[address] = value;
}
Z80EX_BYTE read_port(Z80EX_CONTEXT*, Z80EX_WORD, void*) { return 0xFF; }
void write_port(Z80EX_CONTEXT*, Z80EX_WORD, Z80EX_BYTE, void*) {}
Z80EX_BYTE read_interrupt_vector(Z80EX_CONTEXT*, void*) { return 0xFF; }

int64_t run_z80ex(const std::vector<uint8_t>& program, int64_t budget, double& seconds) {
    Z80exMemory memory{cpm::memory_image(program)};
    Z80EX_CONTEXT* cpu = z80ex_create(read_memory, &memory, write_memory, &memory, read_port, nullptr, write_port,
                                      nullptr, read_interrupt_vector, nullptr);
    z80ex_set_reg(cpu, regSP, cpm::STACK_TOP);
    z80ex_set_reg(cpu, regPC, cpm::LOAD_ADDRESS);
    const auto start = std::chrono::steady_clock::now();
    int64_t run = 0;
    while (run < budget) run += z80ex_step(cpu);
    seconds = seconds_since(start);
    z80ex_destroy(cpu);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: z80-bench ZEXDOC.COM [T-STATES]\n");
        return 2;
    }
    const int64_t budget = argc == 3 ? std::strtoll(argv[2], nullptr, 10) : default_budget;
    if (budget <= 0) {
        std::fprintf(stderr, "z80-bench: the T-state budget must be a positive number\n");
        return 2;
    }
    std::vector<uint8_t> program;
    if (!cpm::load_program(argv[1], program)) return 1;

    double ours_mhz = 0;
    double z80ex_mhz = 0;
    for (int round = 0; round < rounds; ++round) {
        double seconds = 0;
        const int64_t ours_run = run_ours(program, budget, seconds);
        ours_mhz = std::max(ours_mhz, ours_run / seconds / 1e6);
        const int64_t z80ex_run = run_z80ex(program, budget, seconds);
        z80ex_mhz = std::max(z80ex_mhz, z80ex_run / seconds / 1e6);
    }
    std::printf("T-states: %lld per run, best of %d runs each\n", static_cast<long long>(budget), rounds);
    std::printf("pellanvortix Z80: %8.1f emulated MHz\n", ours_mhz);
    std::printf("z80ex:            %8.1f emulated MHz\n", z80ex_mhz);
    std::printf("ratio:            %8.2f x\n", ours_mhz / z80ex_mhz);
    return 0;
}
