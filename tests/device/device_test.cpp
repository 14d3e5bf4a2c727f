#include "device/device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recording_device.h"

namespace {

// Logs every byte access so the order of the composed accessors shows.
class LoggingDevice final : public DEVICE {
public:
    // Reads are logged with value 0, since their result is not known to the caller's side of the
    // log. The defaulted equality lets a whole log be compared at once.
    struct Access {
        char kind;  // 'r'/'w' memory, 'i'/'o' port
        uint32_t address;
        uint32_t value;
        bool operator==(const Access&) const = default;
    };
    std::vector<Access> log;

    void write_memory8(uint32_t address, uint32_t value) override { log.push_back({'w', address, value}); }
    // The answer is the low byte of the address, so a composed value shows which address filled
    // which byte: 0x10 and 0x11 give 0x1110.
    uint32_t read_memory8(uint32_t address) override {
        log.push_back({'r', address, 0});
        return address & 0xFF;
    }
    void write_port8(uint32_t port, uint32_t value) override { log.push_back({'o', port, value}); }
    uint32_t read_port8(uint32_t port) override {
        log.push_back({'i', port, 0});
        return port & 0xFF;
    }
};

TEST(DeviceDefaults, PlainDeviceAnswersAllOnesAndZeroWaits) {
    NullDevice device;
    // Starts at a non-zero value, and is set back to 7 between calls, so that a call which left
    // the wait untouched would fail the check for 0.
    int32_t wait = 7;
    EXPECT_EQ(device.read_memory8(0x1234), 0xFFu);
    EXPECT_EQ(device.read_port8(0x12), 0xFFu);
    EXPECT_EQ(device.read_memory16(0x1234), 0xFFFFu);
    EXPECT_EQ(device.read_port16(0x12), 0xFFFFu);
    EXPECT_EQ(device.read_memory32(0x1234), 0xFFFFFFFFu);
    EXPECT_EQ(device.acknowledge_interrupt(), 0xFFu);
    EXPECT_EQ(device.query_signal(3), 0u);
    EXPECT_EQ(device.get_executed_cycles(), 0);

    EXPECT_EQ(device.read_memory8_wait(0, wait), 0xFFu);
    EXPECT_EQ(wait, 0);
    wait = 7;
    EXPECT_EQ(device.read_port8_wait(0, wait), 0xFFu);
    EXPECT_EQ(wait, 0);
    wait = 7;
    EXPECT_EQ(device.read_memory16_wait(0, wait), 0xFFFFu);
    EXPECT_EQ(wait, 0);
    wait = 7;
    EXPECT_EQ(device.read_memory32_wait(0, wait), 0xFFFFFFFFu);
    EXPECT_EQ(wait, 0);
    wait = 7;
    EXPECT_EQ(device.read_port16_wait(0, wait), 0xFFFFu);
    EXPECT_EQ(wait, 0);
    // The five members share one signature, which lets the braced list deduce a single
    // pointer-to-member type.
    for (auto write : {&DEVICE::write_memory8_wait, &DEVICE::write_memory16_wait, &DEVICE::write_memory32_wait,
                       &DEVICE::write_port8_wait, &DEVICE::write_port16_wait}) {
        wait = 7;
        (device.*write)(0, 0, wait);
        EXPECT_EQ(wait, 0);
    }
}

using Access = LoggingDevice::Access;

// The steps are plain function pointers, so the lambdas cannot capture: the device comes in as the
// argument. Returned values are checked inside the step, the access order afterwards against the
// expected log.
struct ComposedCase {
    const char* name;
    void (*run)(DEVICE&);
    std::vector<Access> expected;
};

// Reads touch the higher address first and writes the lower one first; side effects of a
// memory-mapped register depend on that order.
TEST(DeviceComposedAccessors, ByteOrderAndValues) {
    const std::vector<ComposedCase> cases = {
        {"read16", [](DEVICE& d) { EXPECT_EQ(d.read_memory16(0x10), 0x1110u); },
         {{'r', 0x11, 0}, {'r', 0x10, 0}}},
        {"write16", [](DEVICE& d) { d.write_memory16(0x20, 0xABCD); }, {{'w', 0x20, 0xCD}, {'w', 0x21, 0xAB}}},
        {"read32", [](DEVICE& d) { EXPECT_EQ(d.read_memory32(0x40), 0x43424140u); },
         {{'r', 0x43, 0}, {'r', 0x42, 0}, {'r', 0x41, 0}, {'r', 0x40, 0}}},
        {"write32", [](DEVICE& d) { d.write_memory32(0x50, 0x11223344); },
         {{'w', 0x50, 0x44}, {'w', 0x51, 0x33}, {'w', 0x52, 0x22}, {'w', 0x53, 0x11}}},
        {"port read16", [](DEVICE& d) { EXPECT_EQ(d.read_port16(0x30), 0x3130u); },
         {{'i', 0x31, 0}, {'i', 0x30, 0}}},
        {"port write16", [](DEVICE& d) { d.write_port16(0x30, 0x1234); }, {{'o', 0x30, 0x34}, {'o', 0x31, 0x12}}},
        {"wait read16 goes through the plain byte reads",
         [](DEVICE& d) {
             // The log for this case holds ordinary 'r' entries, which shows that the wait form
             // ends in read_memory8; the wait of 5 must come back as 0.
             int32_t wait = 5;
             EXPECT_EQ(d.read_memory16_wait(0x10, wait), 0x1110u);
             EXPECT_EQ(wait, 0);
         },
         {{'r', 0x11, 0}, {'r', 0x10, 0}}},
        {"alias forms reach the byte operations",
         [](DEVICE& d) {
             d.write_memory8_alias(0x60, 0x5A);
             EXPECT_EQ(d.read_memory8_alias(0x61), 0x61u);
         },
         {{'w', 0x60, 0x5A}, {'r', 0x61, 0}}},
    };
    // A new device per case starts with an empty log, so accesses of one case cannot leak into the
    // next.
    for (const auto& c : cases) {
        LoggingDevice device;
        c.run(device);
        EXPECT_EQ(device.log, c.expected) << c.name;
    }
}

// 0x1ABCD shifted right by 8 is 0x1AB, and that is what the second byte write receives. An
// override that stores bytes has to narrow the value itself.
TEST(DeviceComposedAccessors, HighByteOfAWordWriteIsNotMaskedFurther) {
    LoggingDevice device;
    device.write_memory16(0x20, 0x1ABCD);
    EXPECT_EQ(device.log[1], (Access{'w', 0x21, 0x1AB}));
}

// A negative shift moves right, a positive one left, and the mask moves with the value. With -4,
// 0xF1 and mask 0xF0 become 0x0F and 0x0F; with 2, 0xF1 and mask 0x01 become 0x3C4 and 0x04. The
// value arrives unmasked, so the receiver must apply the mask.
TEST(SignalOutputsTest, ShiftsValueAndMaskPerEntry) {
    NullDevice owner;
    RecordingDevice a, b;
    SignalOutputs list;
    owner.add_output(list, &a, 3, 0xF0, -4);
    owner.add_output(list, &b, 5, 0x01, 2);
    owner.send_outputs(list, 0xF1);
    EXPECT_EQ(a.signals, (std::vector<RecordingDevice::Signal>{{3, 0x0F, 0x0F}}));
    EXPECT_EQ(b.signals, (std::vector<RecordingDevice::Signal>{{5, 0x3C4, 0x04}}));
}

TEST(SignalOutputsTest, FourArgumentFormStoresShiftZeroAndEmptyListSendsNothing) {
    NullDevice owner;
    RecordingDevice target;
    SignalOutputs list;
    // A list just constructed is already empty and can be sent without init_outputs.
    owner.send_outputs(list, 0xFF);
    EXPECT_TRUE(target.signals.empty());

    owner.add_output(list, &target, 1, 0x7F);
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.entries[0].shift, 0);
    owner.send_outputs(list, 0x12);
    EXPECT_EQ(target.signals, (std::vector<RecordingDevice::Signal>{{1, 0x12, 0x7F}}));

    owner.init_outputs(list);
    EXPECT_EQ(list.count, 0);
}

TEST(SignalOutputsTest, AFullListRefusesFurtherEntriesInsteadOfOverrunning) {
    NullDevice owner;
    RecordingDevice target;
    SignalOutputs list;
    // The last three additions are dropped, leaving the entries already stored and the count as
    // they were.
    for (int i = 0; i < SignalOutputs::capacity + 3; ++i) owner.add_output(list, &target, i, 1);
    EXPECT_EQ(list.count, SignalOutputs::capacity);
    owner.send_outputs(list, 1);
    EXPECT_EQ(target.signals.size(), static_cast<size_t>(SignalOutputs::capacity));
}

}  // namespace
