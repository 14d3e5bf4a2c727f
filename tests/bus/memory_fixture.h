// A MEMORY after initialize and reset, with a known IPL.ROM in a temporary program directory
// and a recording device in place of the 8255.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bus/memory.h"
#include "tests/support/case_name.h"
#include "tests/support/recording_device.h"
#include "tests/support/temporary_directory.h"

// Never 0x00 or 0xFF, so a ROM byte cannot be mistaken for cleared RAM or an empty image.
constexpr uint8_t rom_pattern_byte(size_t index) { return static_cast<uint8_t>(index % 251 + 1); }

inline std::vector<uint8_t> rom_pattern(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = rom_pattern_byte(i);
    return bytes;
}

class MemoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(rom_directory.path.empty());
        rom_directory.write("IPL.ROM", rom_pattern(4096));

        memory = std::make_unique<MEMORY>(clock);
        memory->rom_path = rom_directory.file("IPL.ROM");
        memory->initialize();
        memory->reset();
        memory->ppi = &ppi;
        memory->ppi_signal = 2;
    }

    // The value written to a bank port does not matter.
    void out(uint32_t port) { memory->write_port8(port, 0x00); }

    TemporaryDirectory rom_directory;
    MachineClock clock;
    RecordingDevice ppi;
    std::unique_ptr<MEMORY> memory;
};

template <class Case>
class MemoryCaseTest : public MemoryTest, public ::testing::WithParamInterface<Case> {};
