#include "tools/cpm/cpm_machine.h"

#include <cstdio>

namespace cpm {

bool load_program(const std::string& path, std::vector<uint8_t>& program) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        return false;
    }
    constexpr size_t capacity = 0x10000 - LOAD_ADDRESS;
    // One byte beyond the capacity of 0xFF00 is requested, so an oversized file shows up as a read
    // of 0xFF01 bytes.
    program.resize(capacity + 1);
    const size_t size = std::fread(program.data(), 1, program.size(), file);
    const bool read_error = std::ferror(file) != 0;
    std::fclose(file);
    if (read_error) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    if (size > capacity) {
        std::fprintf(stderr, "%s does not fit in memory above 0x0100\n", path.c_str());
        return false;
    }
    program.resize(size);
    return true;
}

std::vector<uint8_t> memory_image(const std::vector<uint8_t>& program) {
    std::vector<uint8_t> image(0x10000, 0);
    // The program must not exceed 0xFF00 bytes, which load_program ensures, or the copy would run
    // past the image.
    std::copy(program.begin(), program.end(), image.begin() + LOAD_ADDRESS);
    image[BDOS_ENTRY] = 0xC9;
    image[0x0006] = STACK_TOP & 0xFF;
    image[0x0007] = STACK_TOP >> 8;
    return image;
}

Machine::Machine(const std::vector<uint8_t>& program) {
    const std::vector<uint8_t> image = memory_image(program);
    std::copy(image.begin(), image.end(), memory->ram.begin());
    cpu->memory = memory.get();
    cpu->io = &no_device;
    cpu->irq_controller = &no_device;
    cpu->reset();
    cpu->sp = STACK_TOP;
    cpu->pc = LOAD_ADDRESS;
}

void Machine::serve_bdos() {
    const uint8_t function = cpu->reg(Z80::REG_C);
    if (function == 2) {
        std::putchar(cpu->reg(Z80::REG_E));
    } else if (function == 9) {
        // Bounded by the address space, so a string without its '$' cannot loop for ever.
        uint16_t address = cpu->de();
        for (int count = 0; count < 0x10000; ++count, ++address) {
            const int c = memory->ram[address];
            if (c == '$') break;
            std::putchar(c);
        }
    }
    std::fflush(stdout);
}

}  // namespace cpm
