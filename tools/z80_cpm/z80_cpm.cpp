// Runs a CP/M .COM program on the machine's Z80 over plain 64 KB RAM, serving the two console
// calls of the BDOS (C=2 print E, C=9 print the $-terminated string at DE) and stopping at the
// warm boot (PC = 0000). Used to run the instruction exercisers.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bus/memory.h"
#include "cpu/z80.h"
#include "device/device.h"
#include "host/host_state.h"

namespace {

constexpr uint16_t load_address = 0x0100;
constexpr uint16_t bdos_entry = 0x0005;
constexpr uint16_t warm_boot = 0x0000;
constexpr uint16_t stack_top = 0xF000;
constexpr int32_t slice_cycles = 1'000'000'000;

bool load_program(const char* path, std::vector<uint8_t>& program) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "z80-cpm: cannot open %s\n", path);
        return false;
    }
    constexpr size_t capacity = 0x10000 - load_address;
    program.resize(capacity + 1);
    const size_t size = std::fread(program.data(), 1, program.size(), file);
    const bool read_error = std::ferror(file) != 0;
    std::fclose(file);
    if (read_error) {
        std::fprintf(stderr, "z80-cpm: cannot read %s\n", path);
        return false;
    }
    if (size > capacity) {
        std::fprintf(stderr, "z80-cpm: %s does not fit in memory above 0x0100\n", path);
        return false;
    }
    program.resize(size);
    return true;
}

void serve_bdos(Z80& cpu, MEMORY& memory) {
    const uint8_t function = cpu.reg(Z80::REG_C);
    if (function == 2) {
        std::putchar(cpu.reg(Z80::REG_E));
    } else if (function == 9) {
        // Bounded by the address space, so a string without its '$' cannot loop for ever.
        uint16_t address = cpu.de();
        for (int count = 0; count < 0x10000; ++count, ++address) {
            const int c = static_cast<int>(memory.read_memory8(address));
            if (c == '$') break;
            std::putchar(c);
        }
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: z80-cpm FILE.COM\n");
        return 2;
    }
    std::vector<uint8_t> program;
    if (!load_program(argv[1], program)) return 1;

    auto memory = std::make_unique<MEMORY>();
    memory->initialize();
    memory->reset();
    memory->write_port8(0xE0, 0);  // RAM over the monitor ROM
    memory->write_port8(0xE1, 0);  // RAM over the video RAM and I/O
    for (size_t offset = 0; offset < program.size(); ++offset)
        memory->write_memory8(static_cast<uint32_t>(load_address + offset), program[offset]);
    memory->write_memory8(bdos_entry, 0xC9);
    memory->write_memory8(0x0006, stack_top & 0xFF);
    memory->write_memory8(0x0007, stack_top >> 8);

    NullDevice no_device;
    auto cpu = std::make_unique<Z80>();
    cpu->memory = memory.get();
    cpu->io = &no_device;
    cpu->irq_controller = &no_device;
    cpu->reset();
    cpu->sp = stack_top;
    cpu->pc = load_address;

    const auto started = std::chrono::steady_clock::now();
    int64_t total_cycles = 0;
    for (;;) {
        // Top the carried cycles up to one slice, so the count never grows past its range.
        const int32_t grant = slice_cycles - cpu->remaining_cycles();
        cpu->execute_until(grant, warm_boot, bdos_entry);
        total_cycles += int64_t{slice_cycles} - cpu->remaining_cycles();
        if (cpu->pc == warm_boot) break;
        if (cpu->pc == bdos_entry) serve_bdos(*cpu, *memory);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    std::fflush(stdout);
    std::fprintf(stderr, "total cycles: %lld\nwall time: %.3f s\nemulated MHz: %.1f\n",
                 static_cast<long long>(total_cycles), seconds, seconds > 0 ? total_cycles / seconds / 1e6 : 0.0);
    return 0;
}
