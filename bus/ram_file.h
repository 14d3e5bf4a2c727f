// The 16 MB RAM file outside the processor's address space: ports 0-2 set a 24-bit address,
// port 3 reads or writes the byte there and steps the address on (wrapping at 16 MB).
#pragma once

#include <cstdint>
#include <vector>

class RamFile {
public:
    static constexpr uint32_t size = 1u << 24;

    RamFile();
    void write_port(uint32_t port, uint8_t value);  // port 0-3
    uint8_t read_port(uint32_t port);

    std::vector<uint8_t> ram_file;
    uint32_t ram_file_address = 0;
};
