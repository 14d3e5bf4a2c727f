// One 8253 counter against the data sheet: the output line of each mode tick by tick, the
// gate, and what reads and the counter-latch command give.
#include "chips/i8253_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace {

// Accesses at a tick the test sets, counting the changes of course they announce.
class TestAccess final : public CounterAccess {
public:
    int64_t tick() override { return at; }
    void course_changing(const I8253Counter&) override { ++changes; }
    int64_t at = 0;
    int changes = 0;
};

struct Event {
    enum Kind { gate_low, gate_high, count_byte } kind;
    int64_t tick;
    uint8_t value = 0;
};

struct OutputCase {
    const char* name;
    uint8_t control;  // bits 0-5: read/load order, mode, BCD
    bool gate;        // the gate input before anything else
    std::vector<Event> events;
    std::string line;  // the output from tick 0 on: H or L per tick
    friend void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }
};

class CounterOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(CounterOutput, FollowsTheDataSheetTickByTick) {
    const OutputCase& c = GetParam();
    I8253Counter counter;
    TestAccess access;
    counter.set_gate(c.gate, access);
    counter.write_control(c.control, access);
    std::string line;
    size_t next = 0;
    for (int64_t tick = 0; tick < static_cast<int64_t>(c.line.size()); ++tick) {
        access.at = tick;
        for (; next < c.events.size() && c.events[next].tick == tick; ++next) {
            const Event& e = c.events[next];
            if (e.kind == Event::count_byte) {
                counter.write(e.value, access);
            } else {
                counter.set_gate(e.kind == Event::gate_high, access);
            }
        }
        line += counter.output(tick) ? 'H' : 'L';
    }
    EXPECT_EQ(line, c.line);
    // The same line from the last access on, integrated in one stretch.
    const size_t last = c.events.empty() ? 0 : static_cast<size_t>(c.events.back().tick);
    const double high = static_cast<double>(std::count(c.line.begin() + static_cast<long>(last), c.line.end(), 'H'));
    EXPECT_DOUBLE_EQ(counter.high_time(static_cast<double>(last), static_cast<double>(c.line.size())), high);
}

using E = Event;
constexpr E::Kind LOW = E::gate_low, HIGH = E::gate_high, BYTE = E::count_byte;

INSTANTIATE_TEST_SUITE_P(
    Modes, CounterOutput,
    ::testing::Values(
        // Mode 0: low from the control word, high N + 1 ticks after the count is written.
        OutputCase{"Mode0CountThree", 0x10, true, {{BYTE, 0, 3}}, "LLLLHHHH"},
        OutputCase{"Mode0GateLowHoldsTheCount", 0x10, true, {{BYTE, 0, 3}, {LOW, 2}, {HIGH, 5}}, "LLLLLLLHH"},
        OutputCase{"Mode0NewCountRestarts", 0x10, true, {{BYTE, 0, 3}, {BYTE, 5, 2}}, "LLLLHLLLHH"},
        OutputCase{"Mode0FirstOfTwoBytesStopsAndSetsLow", 0x30, true, {{BYTE, 0, 2}, {BYTE, 0, 0}, {BYTE, 4, 1}, {BYTE, 6, 0}},
                   "LLLHLLLLHH"},
        // Mode 1: a rising gate edge starts a one-shot of N ticks low; a new edge restarts it.
        OutputCase{"Mode1OneShot", 0x12, false, {{BYTE, 0, 3}, {HIGH, 2}}, "HHHLLLHH"},
        OutputCase{"Mode1Retriggered", 0x12, false, {{BYTE, 0, 3}, {HIGH, 2}, {LOW, 3}, {HIGH, 4}}, "HHHLLLLLHH"},
        OutputCase{"Mode1CountWithoutTriggerDoesNothing", 0x12, true, {{BYTE, 0, 3}}, "HHHHHH"},
        // Mode 2: one tick low every N.
        OutputCase{"Mode2CountThree", 0x14, true, {{BYTE, 0, 3}}, "HHHLHHLHHL"},
        OutputCase{"Mode2GateLowForcesHighRisingEdgeReloads", 0x14, true, {{BYTE, 0, 3}, {LOW, 3}, {HIGH, 5}}, "HHHHHHHHLHHL"},
        OutputCase{"Mode2NewCountAfterThePeriod", 0x14, true, {{BYTE, 0, 3}, {BYTE, 2, 2}}, "HHHLHLHL"},
        // Mode 3: a square wave, one tick longer high for an odd count.
        OutputCase{"Mode3EvenCount", 0x16, true, {{BYTE, 0, 4}}, "HHHLLHHLL"},
        OutputCase{"Mode3OddCount", 0x16, true, {{BYTE, 0, 5}}, "HHHHLLHHHLL"},
        OutputCase{"Mode3NewCountAtTheEndOfTheHalf", 0x16, true, {{BYTE, 0, 4}, {BYTE, 2, 6}}, "HHHLLLHHHLLL"},
        OutputCase{"Mode3NewCountInTheLowHalf", 0x16, true, {{BYTE, 0, 4}, {BYTE, 4, 2}}, "HHHLLHLHL"},
        OutputCase{"Mode3SameCountAgainChangesNothing", 0x16, true, {{BYTE, 0, 4}, {BYTE, 2, 4}, {BYTE, 6, 4}}, "HHHLLHHLL"},
        OutputCase{"Mode3GateLowForcesHighRisingEdgeReloads", 0x16, true, {{BYTE, 0, 4}, {LOW, 4}, {HIGH, 6}}, "HHHLHHHHHLLHH"},
        OutputCase{"Mode3WaitsForTheGate", 0x16, false, {{BYTE, 0, 2}, {HIGH, 3}}, "HHHHHLHL"},
        OutputCase{"Mode3CountOneStaysHigh", 0x16, true, {{BYTE, 0, 1}}, "HHHHH"},
        OutputCase{"Mode3BcdCountTen", 0x17, true, {{BYTE, 0, 0x10}}, "HHHHHHLLLLLHHHHHLLLLL"},
        // Modes 4 and 5: one tick low at terminal count, started by the count or by the gate.
        OutputCase{"Mode4Strobe", 0x18, true, {{BYTE, 0, 3}}, "HHHHLHHH"},
        OutputCase{"Mode4GateLowHoldsTheCount", 0x18, true, {{BYTE, 0, 3}, {LOW, 2}, {HIGH, 4}}, "HHHHHHLHH"},
        OutputCase{"Mode5StrobeAfterTheTrigger", 0x1A, false, {{BYTE, 0, 2}, {HIGH, 1}}, "HHHHLHH"},
        // Bits 1-3 of 6 and 7 are modes 2 and 3.
        OutputCase{"Mode7IsMode3", 0x1E, true, {{BYTE, 0, 4}}, "HHHLLHHLL"}),
    CaseName());

struct ReadCase {
    const char* name;
    uint8_t control;
    std::vector<uint8_t> count;  // written at tick 0
    int64_t latch_at;            // -1: no latch
    int64_t read_at;
    std::vector<uint8_t> bytes;  // what the reads give
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }
};

class CounterRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CounterRead, GivesTheRunningOrLatchedCountInTheProgrammedOrder) {
    const ReadCase& c = GetParam();
    I8253Counter counter;
    TestAccess access;
    counter.set_gate(true, access);
    counter.write_control(c.control, access);
    for (uint8_t byte : c.count) counter.write(byte, access);
    if (c.latch_at >= 0) {
        access.at = c.latch_at;
        counter.latch(access);
    }
    access.at = c.read_at;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < c.bytes.size(); ++i) bytes.push_back(counter.read(access));
    EXPECT_EQ(bytes, c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, CounterRead,
    ::testing::Values(
        ReadCase{"Mode0RunningCountLowThenHigh", 0x30, {0x34, 0x12}, -1, 5, {0x30, 0x12, 0x30}},
        ReadCase{"BeforeTheLoadTheOldCount", 0x30, {0x34, 0x12}, -1, 0, {0x00, 0x00}},
        ReadCase{"CountZeroIs65536", 0x30, {0x00, 0x00}, -1, 2, {0xFF, 0xFF}},
        ReadCase{"BcdCountsInDecimal", 0x31, {0x00, 0x01}, -1, 2, {0x99, 0x00}},
        ReadCase{"BcdCountZeroIs10000", 0x31, {0x00, 0x00}, -1, 3, {0x98, 0x99}},
        ReadCase{"LowByteOnly", 0x10, {0x40}, -1, 3, {0x3E, 0x3E}},
        ReadCase{"HighByteOnly", 0x20, {0x02}, -1, 2, {0x01, 0x01}},
        ReadCase{"Mode3CountsDownByTwo", 0x16, {0x08}, -1, 3, {0x04}},
        ReadCase{"Mode3OddCountInTheLowHalf", 0x16, {0x07}, -1, 6, {0x04}},
        ReadCase{"LatchHoldsTheCountForTwoReads", 0x30, {0x00, 0x01}, 10, 200, {0xF7, 0x00, 0x39, 0x00}},
        ReadCase{"LatchHoldsTheCountForOneByteOrder", 0x10, {0x80}, 10, 100, {0x77, 0x1D}},
        ReadCase{"LatchAfterTerminalCountStillCounts", 0x10, {0x02}, 5, 5, {0xFE}}),
    CaseName());

// Modes 2 and 3 written while the gate is low: the count is loaded at the next clock and held
// (a read gives the count written), and the gate's rising edge starts counting from it.
struct GateLowCase {
    const char* name;
    uint8_t control;
    std::vector<uint8_t> count;
    std::vector<uint8_t> held;     // two reads while the gate stays low
    std::vector<uint8_t> running;  // two reads three ticks after the gate rose
    friend void PrintTo(const GateLowCase& c, std::ostream* os) { *os << c.name; }
};

class CounterGateLow : public ::testing::TestWithParam<GateLowCase> {};

TEST_P(CounterGateLow, LoadsTheCountAndHoldsIt) {
    const GateLowCase& c = GetParam();
    I8253Counter counter;
    TestAccess access;
    counter.write_control(c.control, access);
    for (uint8_t byte : c.count) counter.write(byte, access);
    const auto two_reads = [&](int64_t tick) {
        access.at = tick;
        return std::vector<uint8_t>{counter.read(access), counter.read(access)};
    };
    EXPECT_EQ(two_reads(0), (std::vector<uint8_t>{0x00, 0x00})) << "not loaded before the next clock";
    EXPECT_EQ(two_reads(1), c.held);
    EXPECT_EQ(two_reads(500), c.held);
    EXPECT_TRUE(counter.output(500)) << "a low gate keeps the output high";
    access.at = 600;
    counter.set_gate(true, access);
    EXPECT_EQ(two_reads(603), c.running);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, CounterGateLow,
    ::testing::Values(GateLowCase{"Mode2", 0x34, {0x34, 0x12}, {0x34, 0x12}, {0x32, 0x12}},
                      GateLowCase{"Mode3", 0x36, {0x00, 0x01}, {0x00, 0x01}, {0xFC, 0x00}},
                      GateLowCase{"Mode3OddCount", 0x36, {0x07, 0x00}, {0x07, 0x00}, {0x02, 0x00}},
                      GateLowCase{"Mode2LowByteOnly", 0x14, {0x40}, {0x40, 0x40}, {0x3E, 0x3E}}),
    CaseName());

TEST(CounterLatch, ASecondLatchBeforeTheReadIsIgnored) {
    I8253Counter counter;
    TestAccess access;
    counter.set_gate(true, access);
    counter.write_control(0x10, access);
    counter.write(0x80, access);
    access.at = 10;
    counter.latch(access);
    access.at = 20;
    counter.latch(access);
    EXPECT_EQ(counter.read(access), 0x77);
    EXPECT_EQ(counter.read(access), 0x6D) << "released after its read";
}

TEST(CounterCourse, OnlyAccessesThatChangeTheOutputAnnounceIt) {
    I8253Counter counter;
    TestAccess access;
    counter.set_gate(true, access);
    counter.write_control(0x36, access);
    const int after_control = access.changes;
    counter.write(0x00, access);  // the first of two bytes: mode 3 goes on as it was
    EXPECT_EQ(access.changes, after_control);
    counter.write(0x01, access);
    EXPECT_EQ(access.changes, after_control + 1);
    access.at = 50;
    counter.write(0x00, access);
    counter.write(0x01, access);  // the same count again
    EXPECT_EQ(access.changes, after_control + 1);
    counter.read(access);
    counter.latch(access);
    EXPECT_EQ(access.changes, after_control + 1);
}

// The integral over stretches that split ticks, as the sound takes it sample by sample.
TEST(CounterHighTime, SplitsTicksAndWalksThroughFastCycles) {
    I8253Counter counter;
    TestAccess access;
    counter.set_gate(true, access);
    counter.write_control(0x16, access);
    counter.write(0x03, access);  // high 2 ticks, low 1, from tick 1
    EXPECT_DOUBLE_EQ(counter.high_time(0.5, 1.25), 0.75);
    EXPECT_DOUBLE_EQ(counter.high_time(1.25, 3.5), 1.75);
    EXPECT_DOUBLE_EQ(counter.high_time(3.5, 1000.5), 664.5);
    EXPECT_DOUBLE_EQ(counter.high_time(1000.5, 1003.0), 1.5);
    bool high = false;
    EXPECT_EQ(counter.level_until(1002.0, high), 1003);
    EXPECT_FALSE(high);
}

}  // namespace
