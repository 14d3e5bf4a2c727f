#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "memory_fixture.h"

namespace {

struct RomFileCase {
    std::string name;
    enum Kind { missing, file, directory } kind;
    size_t size;
    size_t expected_loaded;
    friend void PrintTo(const RomFileCase& c, std::ostream* os) { *os << c.name; }
};

class MonitorRomLoading : public ::testing::TestWithParam<RomFileCase> {
protected:
    TemporaryDirectory directory;
    MachineClock clock;
};

TEST_P(MonitorRomLoading, FillsWhatTheFileHoldsAndLeavesTheRestAllOnes) {
    const RomFileCase& test = GetParam();
    if (test.kind == RomFileCase::file) directory.write("IPL.ROM", rom_pattern(test.size));
    if (test.kind == RomFileCase::directory) std::filesystem::create_directory(directory.path / "IPL.ROM");

    auto memory = std::make_unique<MEMORY>(clock);
    memory->rom_path = directory.file("IPL.ROM");
    memory->initialize();
    EXPECT_EQ(memory->file_path, directory.file("IPL.ROM"));
    for (size_t i = 0; i < memory->rom_image.size(); ++i) {
        uint8_t expected = i < test.expected_loaded ? rom_pattern_byte(i) : 0xFF;
        ASSERT_EQ(memory->rom_image[i], expected) << "byte " << i;
    }
    memory->reset();
    EXPECT_EQ(memory->read_memory8(0x0000), memory->rom_image[0]);
}

INSTANTIATE_TEST_SUITE_P(Files, MonitorRomLoading,
                         ::testing::Values(RomFileCase{"Missing", RomFileCase::missing, 0, 0},
                                           RomFileCase{"Empty", RomFileCase::file, 0, 0},
                                           RomFileCase{"Short", RomFileCase::file, 10, 10},
                                           RomFileCase{"Exact", RomFileCase::file, 4096, 4096},
                                           RomFileCase{"Long", RomFileCase::file, 5000, 4096},
                                           RomFileCase{"Directory", RomFileCase::directory, 0, 0}),
                         CaseName());

TEST_F(MemoryTest, ResetRestoresPowerOnStateButKeepsRamAndRamFile) {
    RecordingDevice interrupt_line;
    // Linked before the reset so that the checks below can tell whether the timer still has its
    // interrupt wiring afterwards.
    memory->timer_irq_target = &interrupt_line;
    memory->timer_irq_signal = 0;
    memory->timer_irq_mask = 1;
    memory->timer->reload1 = 0x300;
    // Both areas are unmapped so that the write to address 0 lands in RAM and the bank state
    // differs from the one reset() must restore.
    out(0xE0);
    out(0xE1);
    memory->write_memory8(0x0000, 0x5A);
    memory->text_vram.fill(0x20);
    memory->color_vram.fill(0x07);
    memory->line_dirty[17] = 1;
    memory->vram_access_flag = 1;
    memory->line_status = 0x80;
    memory->tempo_flag = 1;
    memory->cursor_blink_flag = 1;
    memory->write_port8(0x03, 0xA5);  // RAM-file byte 0; the address moves on to 1

    memory->reset();

    EXPECT_EQ(memory->bank_state, MEMORY::BANK_MONITOR_ROM | MEMORY::BANK_VRAM_IO);
    EXPECT_EQ(memory->saved_bank_state, MEMORY::BANK_MONITOR_ROM | MEMORY::BANK_VRAM_IO);
    EXPECT_EQ(memory->read_memory8(0x0000), rom_pattern_byte(0));
    EXPECT_TRUE(std::all_of(memory->text_vram.begin(), memory->text_vram.end(), [](uint8_t b) { return b == 0x00; }));
    EXPECT_TRUE(std::all_of(memory->color_vram.begin(), memory->color_vram.end(), [](uint8_t b) { return b == 0x71; }));
    EXPECT_TRUE(std::all_of(std::begin(memory->line_dirty), std::end(memory->line_dirty), [](int32_t f) { return f == 0; }));
    EXPECT_EQ(memory->vram_access_flag, 0);
    EXPECT_EQ(memory->line_status, 0);
    EXPECT_EQ(memory->tempo_flag, 0);
    EXPECT_EQ(memory->cursor_blink_flag, 0);

    ASSERT_NE(memory->timer, nullptr);
    // The timer's own state is back at zero, yet the interrupt wiring set on the memory is present
    // in it.
    EXPECT_EQ(memory->timer->reload1, 0u);
    EXPECT_EQ(memory->timer->irq_target, &interrupt_line);
    EXPECT_EQ(memory->timer->irq_signal, 0);
    EXPECT_EQ(memory->timer->irq_mask, 1u);
    // The timer holds no 8255 link although the fixture gave one to the memory.
    EXPECT_EQ(memory->timer->ppi, nullptr);

    // Looks at the array directly, because the ROM covers address 0 again.
    EXPECT_EQ(memory->ram[0x0000], 0x5A);
    // The address returns to 0 while the contents stay, so the next read of port 0x03 finds the
    // 0xA5 stored before the reset.
    EXPECT_EQ(memory->ram_file.ram_file_address, 0u);
    EXPECT_EQ(memory->read_port8(0x03), 0xA5u);
}

TEST_F(MemoryTest, InitializeClearsRamAndRamFile) {
    memory->ram[0x8000] = 0x12;
    memory->ram_file.poke(0xABCDEF, 0x34);
    memory->initialize();
    EXPECT_EQ(memory->ram[0x8000], 0x00);
    EXPECT_EQ(memory->ram_file.peek(0xABCDEF), 0x00);
    EXPECT_EQ(memory->ram_file.page(0xAB), nullptr) << "its pages are let go";
}

TEST(MemoryBeforeReset, ReadsAndWritesPlainRam) {
    MachineClock clock;
    auto memory = std::make_unique<MEMORY>(clock);
    memory->write_memory8(0xE008, 0x99);
    EXPECT_EQ(memory->read_memory8(0xE008), 0x99u);
    EXPECT_EQ(memory->ram[0xE008], 0x99);
}

}  // namespace
