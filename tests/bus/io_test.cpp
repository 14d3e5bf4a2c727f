#include "bus/io.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "memory_fixture.h"
#include "tests/support/recording_device.h"

namespace {

using Access = RecordingDevice::Access;

struct PortCase {
    std::string name;
    bool write;
    uint8_t wired_port;
    uint32_t local;
    uint32_t bus_port;        // what the processor puts on the bus
    uint32_t expected_port;   // what the target is handed
    friend void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }
};

class PortDispatch : public ::testing::TestWithParam<PortCase> {
protected:
    IO io;
    RecordingDevice target;
};

// The low byte of the bus port picks the wiring and is replaced by the local number, while the
// high byte passes through. With 0xE0 wired to 0x40, a write to 0xABE0 arrives as 0xAB40.
TEST_P(PortDispatch, HandsTheTargetItsLocalNumberWithTheHighBitsIntact) {
    const PortCase& test = GetParam();
    if (test.write) {
        io.wire_write(test.wired_port, target, test.local);
        io.write_port8(test.bus_port, 0x3C);
        EXPECT_EQ(target.accesses, (std::vector<Access>{{'w', test.expected_port, 0x3C}}));
    } else {
        io.wire_read(test.wired_port, target, test.local);
        EXPECT_EQ(io.read_port8(test.bus_port), target.read_answer);
        EXPECT_EQ(target.accesses, (std::vector<Access>{{'r', test.expected_port, 0}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Ports, PortDispatch,
                         ::testing::Values(PortCase{"WriteOutCWithB", true, 0x03, 3, 0x1203, 0x1203},
                                           PortCase{"WriteRenumbered", true, 0xE0, 0x40, 0xABE0, 0xAB40},
                                           PortCase{"ReadRenumbered", false, 0x10, 0x07, 0x3410, 0x3407},
                                           PortCase{"Port0100IsPort00", false, 0x00, 0x00, 0x0100, 0x0100},
                                           PortCase{"WritePortFF", true, 0xFF, 0xFF, 0x00FF, 0x00FF}),
                         CaseName());

TEST(IO, UnwiredPortsReadAllOnesAndLoseWrites) {
    IO io;
    RecordingDevice target;
    io.wire_read(0x20, target, 0x20);
    io.wire_write(0x20, target, 0x20);
    // One port is wired on the same device, so a lookup that strayed to a neighbour would show up
    // in target.accesses.
    for (uint32_t port = 0; port < 256; ++port) {
        if (port == 0x20) continue;
        EXPECT_EQ(io.read_port8(port), 0xFFu) << port;
        io.write_port8(port, 0x00);
    }
    EXPECT_TRUE(target.accesses.empty());
}

TEST(IO, ReadAndWriteAreWiredSeparately) {
    IO io;
    RecordingDevice target;
    io.wire_write(0xE0, target, 0xE0);
    EXPECT_EQ(io.read_port8(0xE0), 0xFFu);
    io.write_port8(0xE0, 0x01);
    EXPECT_EQ(target.accesses, (std::vector<Access>{{'w', 0xE0, 0x01}}));
}

TEST(IO, WordAccessesSplitAtTheLocalNumber) {
    IO io;
    RecordingDevice target;
    io.wire_write(0x05, target, 0x40);
    io.wire_read(0x05, target, 0x40);
    io.write_port16(0x1205, 0xBEEF);
    io.read_port16(0x1205);
    // Only bus port 0x05 is wired, so the second byte must go to local number 0x41 and not through
    // bus port 0x06. Writes send the low byte 0xEF first; reads fetch the high half first.
    const std::vector<Access> expected = {
        {'w', 0x1240, 0xEF}, {'w', 0x1241, 0xBE}, {'r', 0x1241, 0}, {'r', 0x1240, 0}};
    EXPECT_EQ(target.accesses, expected);
}

TEST(IO, WaitFormsReportTheTableAndForward) {
    IO io;
    RecordingDevice target;
    io.wire_write(0x05, target, 0x05);
    io.wire_read(0x05, target, 0x05);
    io.write_wait[0x05] = 3;
    io.read_wait[0x05] = 4;
    // Starts at a value no table entry holds here, so the first check proves that the call stored
    // a wait.
    int32_t wait = -1;
    io.write_port8_wait(0x0105, 0x11, wait);
    EXPECT_EQ(wait, 3);
    EXPECT_EQ(io.read_port8_wait(0x0105, wait), target.read_answer);
    EXPECT_EQ(wait, 4);
    io.write_port16_wait(0x05, 0x2233, wait);
    EXPECT_EQ(wait, 3);
    io.read_port16_wait(0x05, wait);
    EXPECT_EQ(wait, 4);
    // One byte write, one byte read, and two accesses for each word form: 1 + 1 + 2 + 2 = 6.
    EXPECT_EQ(target.accesses.size(), 6u);
    // An unwired port must overwrite the 4 left in wait with its own entry, 0.
    EXPECT_EQ(io.read_port8_wait(0x06, wait), 0xFFu);
    EXPECT_EQ(wait, 0);
}

// The machine's own wiring: RAM-file ports both ways, bank ports for writes only.
TEST_F(MemoryTest, MachinePortMapThroughIo) {
    auto io = std::make_unique<IO>();
    for (uint8_t port = 0x00; port <= 0x03; ++port) {
        io->wire_read(port, *memory, port);
        io->wire_write(port, *memory, port);
    }
    for (uint8_t port = 0xE0; port <= 0xE6; ++port) io->wire_write(port, *memory, port);

    EXPECT_EQ(io->read_port8(0xE0), 0xFFu);
    io->write_port8(0xE0, 0x00);
    EXPECT_EQ(memory->read_memory8(0x0000), 0x00u);  // RAM now

    io->write_port8(0x1203, 0x77);  // OUT (C),A with B = 0x12
    EXPECT_EQ(memory->ram_file.peek(0), 0x77);
    EXPECT_EQ(io->read_port8(0x0100), 0x01u);  // RAM-file address low byte
    EXPECT_EQ(io->read_port8(0x10), 0xFFu);
}

}  // namespace
