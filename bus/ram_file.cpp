#include "bus/ram_file.h"

#include "device/state_archive.h"

namespace {
// Works as a mask only because size is a power of two: 0xFFFFFF.
constexpr uint32_t address_mask = RamFile::size - 1;
}

uint8_t RamFile::peek(uint32_t address) const {
    address &= address_mask;
    const Page* held = pages[address / page_size].get();
    return held ? (*held)[address % page_size] : 0;
}

void RamFile::poke(uint32_t address, uint8_t value) {
    address &= address_mask;
    std::unique_ptr<Page>& held = pages[address / page_size];
    if (!held) {
        if (value == 0) return;  // it reads as zero already
        held = std::make_unique<Page>();
    }
    (*held)[address % page_size] = value;
}

void RamFile::clear() {
    for (std::unique_ptr<Page>& held : pages) held.reset();
}

void RamFile::write_port(uint32_t port, uint8_t value) {
    switch (port & 0xFF) {
    case 0: ram_file_address = (ram_file_address & 0xFFFF00) | value; break;
    case 1: ram_file_address = (ram_file_address & 0xFF00FF) | (uint32_t{value} << 8); break;
    case 2: ram_file_address = (ram_file_address & 0x00FFFF) | (uint32_t{value} << 16); break;
    case 3:
        // The address is a public field; masking keeps a stray top bit from reaching past the store.
        poke(ram_file_address, value);
        ram_file_address = (ram_file_address + 1) & address_mask;
        break;
    default: break;
    }
}

uint8_t RamFile::read_port(uint32_t port) {
    switch (port & 0xFF) {
    case 0: return static_cast<uint8_t>(ram_file_address);
    case 1: return static_cast<uint8_t>(ram_file_address >> 8);
    case 2: return static_cast<uint8_t>(ram_file_address >> 16);
    case 3: {
        const uint8_t value = peek(ram_file_address);
        ram_file_address = (ram_file_address + 1) & address_mask;
        return value;
    }
    default: return 0xFF;
    }
}

template <class Archive>
void RamFile::state(Archive& a) {
    a.field(ram_file_address);
    a.check(ram_file_address < size);
    uint32_t written = 0;
    for (const std::unique_ptr<Page>& held : pages) written += held ? 1 : 0;
    a.field(written);
    if constexpr (Archive::loading) {
        clear();
        if (!a.check(written <= page_count)) return;
        uint32_t previous = 0;
        for (uint32_t n = 0; n < written; ++n) {
            uint32_t index = 0;
            a.field(index);
            if (!a.check(index < page_count && (n == 0 || index > previous))) break;
            previous = index;
            pages[index] = std::make_unique<Page>();
            a.field(*pages[index]);
        }
    } else {
        for (uint32_t index = 0; index < page_count; ++index) {
            if (!pages[index]) continue;
            a.field(index);
            a.field(*pages[index]);
        }
    }
}

template void RamFile::state(StateSaver&);
template void RamFile::state(StateLoader&);
