// What the processor benchmark runs on each core, and what a run answers.
#pragma once

#include <cstdint>
#include <vector>

namespace z80_bench {

// The program's memory image ends its run at the warm boot with a HALT there.
constexpr uint8_t HALT = 0x76;

struct Work {
    std::vector<uint8_t> image;  // 64 KB, the program at 0100
    // A maskable interrupt is raised every this many T-states (0: never).
    int64_t interrupt_every = 0;
    // Run until the program halts at the warm boot (0000), or for this many T-states.
    bool to_the_end = false;
    int64_t t_states = 0;
};

struct Run {
    int64_t t_states = 0;  // the last instruction may end past the budget
    double seconds = 0;
    uint16_t checksum = 0;  // the words at 0100 onwards summed: the program's results
};

uint16_t image_checksum(const uint8_t* memory);

Run run_ours(const Work& work);
Run run_z80ex(const Work& work);
// The T-states z80ex takes for each of the instruction counts (ascending) of the same work.
std::vector<int64_t> z80ex_t_states_at(const Work& work, const std::vector<int64_t>& instructions);

}  // namespace z80_bench
