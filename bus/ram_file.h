// The 16 MB RAM file outside the processor's address space: ports 0-2 set a 24-bit address,
// port 3 reads or writes the byte there and steps the address on (wrapping at 16 MB). It is
// kept in 64 KB pages that exist only once written: most programs never touch it, and a
// machine is then cheap to build, copy and save.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

class RamFile {
public:
    static constexpr uint32_t size = 1u << 24;
    static constexpr uint32_t page_size = 1u << 16;
    static constexpr uint32_t page_count = size / page_size;
    using Page = std::array<uint8_t, page_size>;

    void write_port(uint32_t port, uint8_t value);  // port 0-3
    uint8_t read_port(uint32_t port);

    // The byte at an address (masked to 16 MB); a page never written reads as zeros.
    uint8_t peek(uint32_t address) const;
    void poke(uint32_t address, uint8_t value);
    // Every byte zero again, and the pages let go.
    void clear();
    // The page that holds the address, if it was ever written.
    const Page* page(uint32_t index) const { return index < page_count ? pages[index].get() : nullptr; }

    // The address and the pages written, each with its number.
    template <class Archive>
    void state(Archive& archive);

    uint32_t ram_file_address = 0;

private:
    std::array<std::unique_ptr<Page>, page_count> pages;
};
