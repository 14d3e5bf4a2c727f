#include "host/machine.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/frame_schedule.h"

#include "machine_fixture.h"
#include "tests/support/recording_events.h"

namespace {

class PoweredMachineTest : public MachineTest {
protected:
    void SetUp() override {
        MachineTest::SetUp();
        machine = std::make_unique<Machine>(MachinePaths::in(folder()), events);
        machine->power_on();
        Settings settings;
        machine->apply_settings(settings);
    }
    void TearDown() override {
        machine.reset();
        MachineTest::TearDown();
    }

    RecordingEvents events;
    std::unique_ptr<Machine> machine;
};

// A reset that appended its target instead of replacing it would show a count above 1 after these
// repeats.
TEST_F(PoweredMachineTest, EveryResetLeavesExactlyOneKeyboardTargetOnPortA) {
    machine->reset_machine();
    machine->reset_machine();

    const SignalOutputs& outputs = machine->ppi->port_outputs[0];
    ASSERT_EQ(outputs.count, 1);
    EXPECT_EQ(outputs.entries[0].device, machine->keyboard.get());
    EXPECT_EQ(outputs.entries[0].id, 0);
    EXPECT_EQ(outputs.entries[0].mask, 0x7Fu);
    EXPECT_EQ(outputs.entries[0].shift, 0);
}

// Every write here carries 0x00, so the port number alone picks the change: E0 clears the monitor
// ROM bit, E1 the video RAM and I/O bit, and E4 sets both again.
TEST_F(PoweredMachineTest, BankPortsTakeWritesButReadAsUnwired) {
    IO& io = *machine->io;
    MEMORY& memory = *machine->memory;
    ASSERT_TRUE(memory.bank_state & MEMORY::BANK_MONITOR_ROM);

    EXPECT_EQ(io.read_port8(0xE0), 0xFFu);
    io.write_port8(0xE0, 0x00);
    EXPECT_FALSE(memory.bank_state & MEMORY::BANK_MONITOR_ROM);
    io.write_port8(0xE1, 0x00);
    EXPECT_FALSE(memory.bank_state & MEMORY::BANK_VRAM_IO);
    io.write_port8(0xE4, 0x00);
    EXPECT_EQ(memory.bank_state, MEMORY::BANK_MONITOR_ROM | MEMORY::BANK_VRAM_IO);
    EXPECT_EQ(io.read_port8(0x10), 0xFFu);
}

TEST_F(PoweredMachineTest, RamFilePortsAnswerBothWays) {
    IO& io = *machine->io;
    io.write_port8(0x0002, 0x56);
    io.write_port8(0x0001, 0x34);
    io.write_port8(0x0000, 0x12);
    io.write_port8(0x1203, 0xAB);  // the high byte travels along and is ignored
    // The data write to port 3 moved the low address byte on from 0x12 to 0x13, so 0x12 is written
    // again to read the same byte back.
    EXPECT_EQ(io.read_port8(0x00), 0x13u);
    io.write_port8(0x00, 0x12);
    EXPECT_EQ(io.read_port8(0x03), 0xABu);
}

// The path of a key press: the keyboard target on port A selects the row, and port B reads
// the keyboard through that same target.
TEST_F(PoweredMachineTest, KeyboardRowsAreReadThroughTheParallelInterface) {
    MEMORY& memory = *machine->memory;
    memory.write_memory8(0xE003, 0x8A);
    machine->keyboard->key_down_event('A');
    // Row 4 holds A at bit 7, and a pressed key reads as 0: 0xFF becomes 0x7F while A is down.
    memory.write_memory8(0xE000, 4);
    EXPECT_EQ(memory.read_memory8(0xE001), 0x7Fu);
    machine->keyboard->key_up_event('A');
    EXPECT_EQ(memory.read_memory8(0xE001), 0xFFu);
}

// Port C bit 0 is the display gate: cleared, the next frame draws every line black; set, the
// next frame draws the picture again, though the video RAM has not changed in between.
TEST_F(PoweredMachineTest, PortCBitZeroBlanksAndShowsThePicture) {
    MEMORY& memory = *machine->memory;
    FrameSchedule& schedule = *machine->schedule;
    const auto lit_pixels = [&] {
        const uint32_t* pixels = machine->display->pixels();
        return std::count_if(pixels, pixels + DISPLAY::width * DISPLAY::height, [](uint32_t p) { return p != 0; });
    };
    memory.rom_image[0] = 0x76;  // HALT, so that nothing but the test touches the screen
    memory.write_memory8(0xE003, 0x8A);
    schedule.run_frame(true);
    const auto shown = lit_pixels();
    ASSERT_GT(shown, 0) << "the cleared screen's blue background";

    memory.write_memory8(0xE003, 0x00);  // bit set/reset: bit 0 cleared
    schedule.run_frame(true);
    EXPECT_EQ(lit_pixels(), 0);
    memory.write_memory8(0xE003, 0x01);
    schedule.run_frame(true);
    EXPECT_EQ(lit_pixels(), shown);
    // Writing port C whole works the same; other bits leave the gate alone.
    memory.write_memory8(0xE002, 0x04);
    schedule.run_frame(true);
    EXPECT_EQ(lit_pixels(), 0);
    memory.write_memory8(0xE002, 0x05);
    schedule.run_frame(true);
    EXPECT_EQ(lit_pixels(), shown);
}

TEST_F(PoweredMachineTest, ResetWiresTheNewTimerAndClearsTheSoundRing) {
    std::vector<int16_t>& ring = machine->sound->sample_ring;
    std::fill(ring.begin(), ring.end(), int16_t{123});
    machine->sound->write_position = 999;
    machine->memory->timer->ppi = nullptr;  // the timer is replaced; the new one must be linked

    machine->reset_machine();

    EXPECT_EQ(machine->memory->timer->ppi, machine->ppi.get());
    EXPECT_EQ(machine->memory->timer->sound, machine->sound.get());
    EXPECT_EQ(ring.size(), 6u * 4800);
    EXPECT_TRUE(std::all_of(ring.begin(), ring.end(), [](int16_t s) { return s == 0; }));
    EXPECT_EQ(machine->sound->write_position, 0);
    EXPECT_EQ(machine->memory->sound, machine->sound.get());
}

}  // namespace
