// Runs a CP/M .COM program on the machine's Z80, serving the console calls of the BDOS and
// stopping at the warm boot (PC = 0000). Used to run the instruction exercisers.
#include <chrono>
#include <cstdio>
#include <vector>

#include "tools/cpm/cpm_machine.h"

namespace {

constexpr int32_t slice_cycles = 1'000'000'000;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: z80-cpm FILE.COM\n");
        return 2;
    }
    std::vector<uint8_t> program;
    if (!cpm::load_program(argv[1], program)) return 1;
    cpm::Machine machine(program);
    Z80& cpu = *machine.cpu;

    const auto started = std::chrono::steady_clock::now();
    int64_t total_cycles = 0;
    for (;;) {
        // Top the carried cycles up to one slice, so the count never grows past its range.
        const int32_t grant = slice_cycles - cpu.remaining_cycles();
        cpu.execute_until(grant, cpm::WARM_BOOT, cpm::BDOS_ENTRY);
        total_cycles += int64_t{slice_cycles} - cpu.remaining_cycles();
        if (cpu.pc == cpm::WARM_BOOT) break;
        if (cpu.pc == cpm::BDOS_ENTRY) machine.serve_bdos();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::printf("\n");
    std::fflush(stdout);
    std::fprintf(stderr, "total cycles: %lld\nwall time: %.3f s\nemulated MHz: %.1f\n",
                 static_cast<long long>(total_cycles), seconds, seconds > 0 ? total_cycles / seconds / 1e6 : 0.0);
    return 0;
}
