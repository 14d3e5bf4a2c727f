#include "bus/ram_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "memory_fixture.h"

namespace {

struct AddressCase {
    std::string name;
    uint32_t start_address;
    std::vector<std::pair<uint32_t, uint8_t>> writes;  // port, value
    uint32_t expected_address;
    friend void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.name; }
};

class RamFileAddressing : public ::testing::TestWithParam<AddressCase> {};

TEST_P(RamFileAddressing, SetsAndStepsTheAddress) {
    auto file = std::make_unique<RamFile>();
    file->ram_file_address = GetParam().start_address;
    // Only the address left after the last write is compared: 0x56, 0x34 and 0x12 build 0x563412,
    // and the data write steps it to 0x563413.
    for (auto [port, value] : GetParam().writes) file->write_port(port, value);
    EXPECT_EQ(file->ram_file_address, GetParam().expected_address);
}

// Only the low byte of the port number counts: 0x1202 acts as port 2 and 0xFF03 as port 3, giving
// 0x560000 and then 0x560001. Stepping 0xFF000010 keeps 24 bits, hence 0x000011.
INSTANTIATE_TEST_SUITE_P(
    Ports, RamFileAddressing,
    ::testing::Values(AddressCase{"ThreeBytesThenData", 0, {{2, 0x56}, {1, 0x34}, {0, 0x12}, {3, 0xAB}}, 0x563413},
                      AddressCase{"OneByteKeepsTheOthers", 0x00FF00, {{1, 0x12}}, 0x001200},
                      AddressCase{"LowByteKeepsTheOthers", 0xABCDEF, {{0, 0x00}}, 0xABCD00},
                      AddressCase{"DataWrapsAtTop", 0xFFFFFF, {{3, 0x77}}, 0x000000},
                      AddressCase{"StrayTopBitsDropped", 0xFF000010, {{3, 0x77}}, 0x000011},
                      AddressCase{"PortHighBitsIgnored", 0, {{0x1202, 0x56}, {0xFF03, 0x01}}, 0x560001},
                      AddressCase{"OtherPortsIgnored", 0x123456, {{4, 0x99}, {0xE0, 0x99}}, 0x123456}),
    CaseName());

TEST(RamFile, DataPortReadsAndWritesTheAddressedByte) {
    auto file = std::make_unique<RamFile>();
    file->write_port(2, 0x56);
    file->write_port(1, 0x34);
    file->write_port(0, 0x12);
    file->write_port(3, 0xAB);
    EXPECT_EQ(file->peek(0x563412), 0xAB);
    EXPECT_EQ(file->read_port(0), 0x13);
    EXPECT_EQ(file->read_port(1), 0x34);
    EXPECT_EQ(file->read_port(2), 0x56);
    EXPECT_EQ(file->ram_file_address, 0x563413u);  // reading 0-2 moves nothing

    file->write_port(0, 0x12);
    EXPECT_EQ(file->read_port(3), 0xAB);
    EXPECT_EQ(file->ram_file_address, 0x563413u);
}

TEST(RamFile, TopByteThenWrapsToZero) {
    auto file = std::make_unique<RamFile>();
    file->poke(0xFFFFFF, 0x5C);
    file->poke(0x000000, 0xC5);
    file->ram_file_address = 0xFFFFFF;
    EXPECT_EQ(file->read_port(3), 0x5C);
    EXPECT_EQ(file->read_port(0), 0x00);
    EXPECT_EQ(file->read_port(1), 0x00);
    EXPECT_EQ(file->read_port(2), 0x00);
    EXPECT_EQ(file->read_port(3), 0xC5);
}

TEST(RamFile, UnusedPortsReadAllOnes) {
    auto file = std::make_unique<RamFile>();
    EXPECT_EQ(file->read_port(4), 0xFF);
    EXPECT_EQ(file->read_port(0xFF), 0xFF);
}

TEST_F(MemoryTest, RamFileSitsBehindPortsZeroToThree) {
    memory->write_port8(0x1200, 0x10);  // the high byte of the bus address travels along
    memory->write_port8(0x0003, 0x66);
    EXPECT_EQ(memory->ram_file.peek(0x000010), 0x66);
    EXPECT_EQ(memory->read_port8(0x3400), 0x11u);
    EXPECT_EQ(memory->read_port8(0x04), 0xFFu);
    EXPECT_EQ(memory->read_port8(0xE0), 0xFFu);
}

}  // namespace
