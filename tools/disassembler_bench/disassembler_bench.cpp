// How fast the disassembler runs for a trace of every instruction: it sweeps 64 KB of memory
// (the built-in monitor at 0000, pseudo-random bytes above it, so that every table and operand
// form comes by) with the monitor's labels and a thousand more symbols, reusing one string as a
// trace would, and prints the instructions per second.
//
//     disassembler-bench [--rounds N]    (default 20 sweeps)
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "debugger/builtin_monitor.h"
#include "debugger/disassembler.h"
#include "debugger/monitor_symbols.h"

namespace {

std::array<uint8_t, 0x10000> sample_memory() {
    std::array<uint8_t, 0x10000> memory{};
    std::copy(debugger::builtin_monitor_rom.begin(), debugger::builtin_monitor_rom.end(), memory.begin());
    uint32_t state = 12345;
    for (size_t at = debugger::builtin_monitor_rom.size(); at < memory.size(); ++at) {
        state = state * 1103515245 + 12345;
        memory[at] = static_cast<uint8_t>(state >> 16);
    }
    return memory;
}

debugger::Symbols sample_symbols() {
    debugger::Symbols symbols = debugger::monitor_symbols(debugger::builtin_monitor_rom);
    for (int i = 0; i < 1000; ++i) {
        symbols.add("symbol_" + std::to_string(i), static_cast<uint16_t>(0x1200 + i * 0x3B));
    }
    return symbols;
}

}  // namespace

int main(int argc, char** argv) {
    long rounds = 20;
    if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0) {
        rounds = std::strtol(argv[2], nullptr, 10);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--rounds N]\n", argv[0]);
        return 2;
    }
    if (rounds < 1) rounds = 1;
    const std::array<uint8_t, 0x10000> memory = sample_memory();
    const debugger::Symbols symbols = sample_symbols();
    const auto read = [&](uint16_t address) { return memory[address]; };

    std::string text;
    size_t instructions = 0, characters = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long round = 0; round < rounds; ++round) {
        for (uint32_t address = 0; address < memory.size();) {
            address += debugger::disassemble_into(text, read, static_cast<uint16_t>(address), &symbols);
            characters += text.size();
            ++instructions;
        }
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("instructions: %zu in %.3f s (%zu characters)\n", instructions, seconds.count(), characters);
    std::printf("per second: %.1f million\n", static_cast<double>(instructions) / seconds.count() / 1e6);
    return 0;
}
