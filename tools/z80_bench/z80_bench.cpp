// Runs one CP/M program for the same work on our Z80 (over the machine's memory map) and on
// Debian's z80ex, and prints the emulated MHz of each and their ratio; or, given instruction
// counts, our speed over each count. The BDOS entry stays a plain RET, so both cores run
// exactly the instructions of the program; the warm boot holds a HALT that ends a run to the end.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/cpm/cpm_machine.h"
#include "tools/z80_bench/bench_run.h"

namespace {

using namespace z80_bench;

constexpr int64_t default_t_states = 4'000'000'000;

struct Options {
    std::string program;
    Work work;
    std::vector<int64_t> instructions;  // ascending; empty: compare with z80ex
    int rounds = 3;
};

const char* const usage =
    "usage: z80-bench PROGRAM.COM [--to-the-end | --t-states N | --instructions N,N,...]\n"
    "                 [--interrupt-every T-STATES] [--rounds N]\n";

bool parse_count(const std::string& text, int64_t& value) {
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 10);
    return !text.empty() && *end == '\0' && value > 0;
}

bool parse_counts(const std::string& text, std::vector<int64_t>& values) {
    size_t from = 0;
    while (from <= text.size()) {
        const size_t comma = std::min(text.find(',', from), text.size());
        int64_t value = 0;
        if (!parse_count(text.substr(from, comma - from), value)) return false;
        if (!values.empty() && value <= values.back()) return false;
        values.push_back(value);
        from = comma + 1;
    }
    return !values.empty();
}

bool parse_options(int argc, char** argv, Options& options) {
    options.work.t_states = default_t_states;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool has_value = i + 1 < argc;
        int64_t value = 0;
        if (argument == "--to-the-end") {
            options.work.to_the_end = true;
        } else if (argument == "--t-states" && has_value && parse_count(argv[++i], value)) {
            options.work.t_states = value;
        } else if (argument == "--instructions" && has_value && parse_counts(argv[++i], options.instructions)) {
        } else if (argument == "--interrupt-every" && has_value && parse_count(argv[++i], value)) {
            options.work.interrupt_every = value;
        } else if (argument == "--rounds" && has_value && parse_count(argv[++i], value) && value < 100) {
            options.rounds = static_cast<int>(value);
        } else if (argument[0] != '-' && options.program.empty()) {
            options.program = argument;
        } else {
            return false;
        }
    }
    return !options.program.empty();
}

double mhz(const Run& run) { return run.seconds > 0 ? static_cast<double>(run.t_states) / run.seconds / 1e6 : 0; }

// Each core runs the work this many times, alternating, and its fastest run counts: on a
// shared machine the fastest run is the one least disturbed by other work.
int compare(const Options& options) {
    Run ours;
    Run theirs;
    for (int round = 0; round < options.rounds; ++round) {
        const Run our_run = run_ours(options.work);
        if (round == 0 || mhz(our_run) > mhz(ours)) ours = our_run;
        const Run their_run = run_z80ex(options.work);
        if (round == 0 || mhz(their_run) > mhz(theirs)) theirs = their_run;
    }
    std::printf("T-states: %lld on ours, %lld on z80ex, best of %d runs each", static_cast<long long>(ours.t_states),
                static_cast<long long>(theirs.t_states), options.rounds);
    // Only a run to the end stops both at the same instruction.
    if (options.work.to_the_end) std::printf("; memory at the end %s", ours.checksum == theirs.checksum ? "the same" : "DIFFERS");
    std::printf("\n");
    std::printf("pellanvortix Z80: %8.1f emulated MHz\n", mhz(ours));
    std::printf("z80ex:            %8.1f emulated MHz\n", mhz(theirs));
    std::printf("ratio:            %8.2f x\n", mhz(ours) / mhz(theirs));
    return 0;
}

// The instruction counts are taken on z80ex, which counts instructions; ours then runs the
// T-states z80ex took for each.
int grow(const Options& options) {
    const std::vector<int64_t> t_states = z80ex_t_states_at(options.work, options.instructions);
    for (size_t i = 0; i < t_states.size(); ++i) {
        Work work = options.work;
        work.t_states = t_states[i];
        Run best;
        for (int round = 0; round < options.rounds; ++round) {
            const Run run = run_ours(work);
            if (round == 0 || mhz(run) > mhz(best)) best = run;
        }
        std::printf("instructions %lld: T-states %lld, %.3f s, pellanvortix Z80 %8.1f emulated MHz\n",
                    static_cast<long long>(options.instructions[i]), static_cast<long long>(best.t_states),
                    best.seconds, mhz(best));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse_options(argc, argv, options)) {
        std::fputs(usage, stderr);
        return 2;
    }
    std::vector<uint8_t> program;
    if (!cpm::load_program(options.program, program)) return 1;
    options.work.image = cpm::memory_image(program);
    options.work.image[cpm::WARM_BOOT] = HALT;
    return options.instructions.empty() ? compare(options) : grow(options);
}
