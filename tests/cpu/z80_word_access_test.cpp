// The processor's word accesses across every kind of boundary: within a plain page, across two
// RAM pages, at the top of memory, into and within the video RAM and the I/O area, and out of
// the monitor ROM. Each instruction's result is compared with what two byte accesses through
// the memory map give, so a fast path or a slow path that swaps, drops or misplaces a byte shows.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/cpu/z80_fixture.h"
#include "tests/support/case_name.h"

namespace {

enum class Mapping { ram_only, rom_and_vram_io, vram_io_only };

struct Boundary {
    std::string name;
    Mapping mapping;
    uint16_t address;  // of the word's low byte
};

void map(MEMORY& memory, Mapping mapping) {
    memory.write_port8(0xE4, 0);  // ROM and video RAM with I/O
    if (mapping == Mapping::ram_only) {
        memory.write_port8(0xE0, 0);
        memory.write_port8(0xE1, 0);
    } else if (mapping == Mapping::vram_io_only) {
        memory.write_port8(0xE0, 0);
    }
}

// Every byte of every area different, so that no byte can pass for another.
void fill_distinct(MEMORY& memory) {
    for (size_t i = 0; i < memory.ram.size(); ++i) memory.ram[i] = static_cast<uint8_t>(i * 7 + 1);
    for (size_t i = 0; i < memory.text_vram.size(); ++i) memory.text_vram[i] = static_cast<uint8_t>(i * 11 + 3);
    for (size_t i = 0; i < memory.color_vram.size(); ++i) memory.color_vram[i] = static_cast<uint8_t>(i * 13 + 5);
    for (size_t i = 0; i < memory.rom_image.size(); ++i) memory.rom_image[i] = static_cast<uint8_t>(i * 17 + 9);
}

// The word as two byte reads see it.
uint16_t word_by_bytes(MEMORY& memory, uint16_t address) {
    return static_cast<uint16_t>(memory.read_memory8(address) |
                                 memory.read_memory8(static_cast<uint16_t>(address + 1)) << 8);
}

class WordAccessTest : public Z80Test, public ::testing::WithParamInterface<Boundary> {
protected:
    static constexpr uint16_t code = 0x4000;
    static constexpr uint16_t value = 0x3412;

    void SetUp() override {
        Z80Test::SetUp();
        fill_distinct(*memory);
        map(*memory, GetParam().mapping);
        fill_distinct(reference);
        map(reference, GetParam().mapping);
        cpu.pc = code;
    }

    void run(std::initializer_list<uint8_t> bytes) {
        uint16_t at = code;
        for (uint8_t byte : bytes) memory->ram[at++] = byte;
        run_one();
    }
    // One instruction, with no video-RAM wait left over from the one before.
    void run_one() {
        memory->vram_access_flag = 0;
        step();
    }
    uint8_t low() const { return static_cast<uint8_t>(GetParam().address & 0xFF); }
    uint8_t high() const { return static_cast<uint8_t>(GetParam().address >> 8); }

    // What a word write should leave: the same two bytes written one by one.
    void expect_written() {
        const uint16_t address = GetParam().address;
        reference.write_memory8(address, value & 0xFF);
        reference.write_memory8(static_cast<uint16_t>(address + 1), value >> 8);
        EXPECT_EQ(word_by_bytes(*memory, address), word_by_bytes(reference, address));
    }

    MEMORY reference{clock};
};

TEST_P(WordAccessTest, ReadsGiveTheLowByteFirst) {
    // Read from the twin, so that the processor's memory sees no access before the instruction.
    const uint16_t address = GetParam().address;
    const uint16_t expected = word_by_bytes(reference, address);
    struct Read {
        const char* instruction;
        std::vector<uint8_t> bytes;
        std::function<uint16_t(const Z80&)> result;
    };
    const std::vector<Read> reads = {
        {"ld hl,(nn)", {0x2A, low(), high()}, &Z80::hl},
        {"ld de,(nn)", {0xED, 0x5B, low(), high()}, &Z80::de},
        {"ld ix,(nn)", {0xDD, 0x2A, low(), high()}, &Z80::ix},
        {"ld sp,(nn)", {0xED, 0x7B, low(), high()}, [](const Z80& z80) { return z80.sp; }},
    };
    for (const Read& read : reads) {
        SCOPED_TRACE(read.instruction);
        cpu.pc = code;
        std::copy(read.bytes.begin(), read.bytes.end(), memory->ram.begin() + code);
        run_one();
        EXPECT_EQ(read.result(cpu), expected);
    }
    cpu.pc = code;
    cpu.sp = address;
    run({0xE1});  // pop hl
    EXPECT_EQ(cpu.hl(), expected) << "pop hl";
}

TEST_P(WordAccessTest, LdNnHlWritesTheLowByteFirst) {
    cpu.set_hl(value);
    run({0x22, low(), high()});
    expect_written();
}

TEST_P(WordAccessTest, LdNnBcWritesTheLowByteFirst) {
    cpu.set_bc(value);
    run({0xED, 0x43, low(), high()});
    expect_written();
}

TEST_P(WordAccessTest, PushWritesTheLowByteFirst) {
    cpu.sp = static_cast<uint16_t>(GetParam().address + 2);
    cpu.set_hl(value);
    run({0xE5});
    expect_written();
}

TEST_P(WordAccessTest, ExSpHlSwapsBothBytes) {
    const uint16_t address = GetParam().address;
    const uint16_t before = word_by_bytes(reference, address);
    cpu.sp = address;
    cpu.set_hl(value);
    run({0xE3});
    EXPECT_EQ(cpu.hl(), before);
    expect_written();
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, WordAccessTest,
    ::testing::Values(Boundary{"WithinAPlainPage", Mapping::ram_only, 0x1234},
                      Boundary{"AcrossTwoRamPages", Mapping::ram_only, 0x27FF},
                      Boundary{"AcrossTheTopOfMemory", Mapping::ram_only, 0xFFFF},
                      Boundary{"RamWhereTheVideoRamCanBe", Mapping::ram_only, 0xD000},
                      Boundary{"WithinTheTextVideoRam", Mapping::rom_and_vram_io, 0xD000},
                      Boundary{"IntoTheTextVideoRam", Mapping::rom_and_vram_io, 0xCFFF},
                      Boundary{"FromTextToColourVideoRam", Mapping::rom_and_vram_io, 0xD7FF},
                      Boundary{"WithinTheColourVideoRam", Mapping::vram_io_only, 0xDA00},
                      Boundary{"FromColourVideoRamToIo", Mapping::vram_io_only, 0xDFFF},
                      Boundary{"OutOfTheMonitorRom", Mapping::rom_and_vram_io, 0x0FFF},
                      Boundary{"WithinTheMonitorRom", Mapping::rom_and_vram_io, 0x0800},
                      Boundary{"FromIoAcrossTheTopIntoTheRom", Mapping::rom_and_vram_io, 0xFFFF}),
    CaseName());

}  // namespace
