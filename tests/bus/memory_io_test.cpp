#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "memory_fixture.h"

namespace {

struct MarkCase {
    std::string name;
    bool video_mapped;
    bool write;
    uint32_t address;
    int first_line;
    int line_count;
    // Set by reads as well as writes, and by cells past the visible 1000; the I/O block and
    // unmapped video leave it at 0.
    int32_t access_flag;
    friend void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.name; }
};

using LineMarking = MemoryCaseTest<MarkCase>;

TEST_P(LineMarking, MarksTheTextRowTouched) {
    const MarkCase& test = GetParam();
    if (!test.video_mapped) out(0xE1);
    if (test.write) {
        memory->write_memory8(test.address, 0x41);
    } else {
        memory->read_memory8(test.address);
    }
    // Walks the whole screen, so a mark on a neighbouring row fails as surely as a missing one.
    for (int line = 0; line < 200; ++line) {
        bool marked = line >= test.first_line && line < test.first_line + test.line_count;
        EXPECT_EQ(memory->line_dirty[line], marked ? 1 : 0) << "line " << line;
    }
    EXPECT_EQ(memory->vram_access_flag, test.access_flag);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, LineMarking,
    ::testing::Values(MarkCase{"WriteD000", true, true, 0xD000, 0, 8, 1},
                      MarkCase{"WriteD3E7LastCell", true, true, 0xD3E7, 192, 8, 1},
                      MarkCase{"WriteD3E8PastScreen", true, true, 0xD3E8, 0, 0, 1},
                      MarkCase{"WriteD7FFEndOfText", true, true, 0xD7FF, 0, 0, 1},
                      MarkCase{"WriteColourD828", true, true, 0xD828, 8, 8, 1},
                      MarkCase{"WriteColourDBE7", true, true, 0xDBE7, 192, 8, 1},
                      MarkCase{"ReadD000", true, false, 0xD000, 0, 0, 1},
                      MarkCase{"WriteIoBlock", true, true, 0xE008, 0, 0, 0},
                      MarkCase{"WriteD000Unmapped", false, true, 0xD000, 0, 0, 0},
                      MarkCase{"WriteD828Unmapped", false, true, 0xD828, 0, 0, 0},
                      MarkCase{"ReadD000Unmapped", false, false, 0xD000, 0, 0, 0}),
    CaseName());

// Text starts at 0xD000 and colour at 0xD800, so both addresses are offset 0x3E7 = 999 in their
// own array. The plain RAM beneath must stay untouched.
TEST_F(MemoryTest, VideoWritesLandInTheirHalves) {
    memory->write_memory8(0xD3E7, 0x41);
    memory->write_memory8(0xDBE7, 0x52);
    EXPECT_EQ(memory->text_vram[999], 0x41);
    EXPECT_EQ(memory->color_vram[999], 0x52);
    EXPECT_EQ(memory->ram[0xD3E7], 0x00);
    EXPECT_EQ(memory->ram[0xDBE7], 0x00);
}

struct StatusCase {
    std::string name;
    uint8_t tempo_flag;
    uint8_t line_status;
    uint32_t expected;
    friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }
};

using StatusByte = MemoryCaseTest<StatusCase>;

// The fixed bits give 0x7E; tempo adds bit 0 and the line status adds bit 7, so both together make
// 0x7E | 0x01 | 0x80 = 0xFF.
TEST_P(StatusByte, CombinesTempoAndLineStatus) {
    memory->tempo_flag = GetParam().tempo_flag;
    memory->line_status = GetParam().line_status;
    EXPECT_EQ(memory->read_memory8(0xE008), GetParam().expected);
    EXPECT_EQ(memory->read_memory8(0xFFF8), GetParam().expected);  // the block repeats
}

INSTANTIATE_TEST_SUITE_P(Flags, StatusByte,
                         ::testing::Values(StatusCase{"Neither", 0, 0x00, 0x7E}, StatusCase{"Tempo", 1, 0x00, 0x7F},
                                           StatusCase{"Line", 0, 0x80, 0xFE}, StatusCase{"Both", 1, 0x80, 0xFF}),
                         CaseName());

struct PpiCase {
    std::string name;
    bool write;
    uint32_t address;
    RecordingDevice::Access expected;
    friend void PrintTo(const PpiCase& c, std::ostream* os) { *os << c.name; }
};

using PpiWindow = MemoryCaseTest<PpiCase>;

// The block repeats every 16 bytes, so the low digit of the address gives the port: 0xE010 reaches
// port 0 and 0xFFF3 port 3. Comparing the whole list also proves that there was exactly one
// access.
TEST_P(PpiWindow, ReachesThePpiWithItsPortNumber) {
    const PpiCase& test = GetParam();
    if (test.write) {
        memory->write_memory8(test.address, 0x9C);
    } else {
        EXPECT_EQ(memory->read_memory8(test.address), ppi.read_answer);
    }
    EXPECT_EQ(ppi.accesses, std::vector<RecordingDevice::Access>{test.expected});
}

INSTANTIATE_TEST_SUITE_P(Addresses, PpiWindow,
                         ::testing::Values(PpiCase{"ReadE001", false, 0xE001, {'r', 1, 0}},
                                           PpiCase{"WriteE002", true, 0xE002, {'w', 2, 0x9C}},
                                           PpiCase{"WriteE010Mirror", true, 0xE010, {'w', 0, 0x9C}},
                                           PpiCase{"ReadFFF3Mirror", false, 0xFFF3, {'r', 3, 0}}),
                         CaseName());

TEST_F(MemoryTest, UnusedNibblesReadAllOnesAndIgnoreWrites) {
    out(0xE1);
    // Planted in the RAM beneath the block. Reading 0xFF below shows that this byte does not shine
    // through, and finding 0x21 at the end shows that the write of 0x00 did not reach it.
    memory->ram[0xE00C] = 0x21;
    out(0xE3);
    for (uint32_t address = 0xE009; address <= 0xE00F; ++address) {
        EXPECT_EQ(memory->read_memory8(address), 0xFFu) << std::hex << address;
        memory->write_memory8(address, 0x00);
    }
    EXPECT_TRUE(ppi.accesses.empty());
    EXPECT_EQ(memory->timer->reload1, 0u);
    EXPECT_FALSE(memory->timer->speaker_gate());
    out(0xE1);
    EXPECT_EQ(memory->read_memory8(0xE00C), 0x21u);
}

TEST_F(MemoryTest, TimerWindowReachesTheTimerThroughTheMirror) {
    memory->write_memory8(0xE018, 0x01);  // counter 0's gate
    memory->write_memory8(0xFFF7, 0x10);  // counter 0, low byte only, mode 0
    memory->write_memory8(0xE014, 0x42);  // counter 0's count
    memory->write_memory8(0xFFF5, 0x05);  // counter 1, first byte
    EXPECT_EQ(memory->timer->reload1, 0x05u);
    clock.emulated_time_us = 2;  // the clock after the write, when the count is loaded
    EXPECT_EQ(memory->read_memory8(0xE004), 0x42u);
    EXPECT_TRUE(ppi.accesses.empty());
}

TEST_F(MemoryTest, MissingPpiAndSoundAreHarmless) {
    // The fixture links no sound either, so these writes and the event run with both links null;
    // the blink flag must still flip.
    memory->ppi = nullptr;
    EXPECT_EQ(memory->read_memory8(0xE000), 0xFFu);
    memory->write_memory8(0xE003, 0x8A);
    memory->write_memory8(0xE008, 0x01);
    memory->on_event(MEMORY::EVENT_CURSOR_BLINK, 0);
    EXPECT_EQ(memory->cursor_blink_flag, 1);
}

TEST_F(MemoryTest, CursorBlinkRisesAndFallsOnAlternateEvents) {
    const uint8_t expected_flags[] = {1, 0, 1, 0};
    for (uint8_t expected : expected_flags) {
        memory->on_event(MEMORY::EVENT_CURSOR_BLINK, 0);
        EXPECT_EQ(memory->cursor_blink_flag, expected);
    }
    // The signal number 2 is the ppi_signal set by the fixture. The mask confines each change to
    // bit 6.
    const std::vector<RecordingDevice::Signal> expected = {
        {2, 0xFF, 0x40}, {2, 0x00, 0x40}, {2, 0xFF, 0x40}, {2, 0x00, 0x40}};
    EXPECT_EQ(ppi.signals, expected);
}

TEST_F(MemoryTest, TempoEventTogglesStatusBitZero) {
    memory->on_event(MEMORY::EVENT_TEMPO, 0);
    EXPECT_EQ(memory->read_memory8(0xE008), 0x7Fu);
    memory->on_event(MEMORY::EVENT_TEMPO, 0);
    EXPECT_EQ(memory->read_memory8(0xE008), 0x7Eu);
    // Unlike the cursor blink, the tempo flag is seen through the status byte and sends the 8255
    // no signal.
    EXPECT_TRUE(ppi.signals.empty());
}

TEST_F(MemoryTest, OtherEventsChangeNothing) {
    memory->on_event(0, 0);
    memory->on_event(3, 0);
    EXPECT_EQ(memory->tempo_flag, 0);
    EXPECT_EQ(memory->cursor_blink_flag, 0);
    EXPECT_TRUE(ppi.signals.empty());
}

}  // namespace
