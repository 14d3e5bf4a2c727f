// The benchmark's runs on our processor, over 64 KB of plain RAM.
#include <algorithm>
#include <chrono>
#include <cstring>

#include "tools/cpm/cpm_machine.h"
#include "tools/z80_bench/bench_run.h"

namespace z80_bench {

namespace {
// A run to the end looks for the HALT after each slice; the few T-states of HALT after it
// are counted as z80ex counts them.
constexpr int64_t end_check_slice = 1'000'000;
constexpr int32_t interrupt_line = 1;
}  // namespace

Run run_ours(const Work& work) {
    cpm::Machine machine({});
    std::copy(work.image.begin(), work.image.end(), machine.memory->ram.begin());
    Z80& cpu = *machine.cpu;
    const int64_t slice = work.interrupt_every > 0 ? work.interrupt_every : end_check_slice;

    Run run;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        if (work.to_the_end ? (cpu.halted && cpu.pc == cpm::WARM_BOOT) : run.t_states >= work.t_states) break;
        const int64_t left = work.to_the_end ? slice : work.t_states - run.t_states;
        const int32_t grant = static_cast<int32_t>(std::min(slice, left));
        const int32_t before = cpu.remaining_cycles();
        cpu.execute(grant);
        run.t_states += int64_t{before} + grant - cpu.remaining_cycles();
        if (work.interrupt_every > 0) cpu.set_interrupt_request(true, true, interrupt_line);
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.checksum = image_checksum(machine.memory->ram.data());
    return run;
}

uint16_t image_checksum(const uint8_t* memory) {
    uint16_t sum = 0;
    for (uint32_t address = cpm::LOAD_ADDRESS; address < cpm::STACK_TOP; address += 2) {
        uint16_t word;
        std::memcpy(&word, memory + address, sizeof word);
        sum = static_cast<uint16_t>(sum + word);
    }
    return sum;
}

}  // namespace z80_bench
