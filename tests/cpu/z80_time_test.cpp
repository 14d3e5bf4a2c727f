// Emulated time as the rest of the machine sees it while the processor runs: every access made
// by an instruction sees the time of that instruction's start, prefix charges included for
// instructions run after a prefix or EI, and the exact value is stored when `execute` ends.
#include <vector>

#include "tests/cpu/z80_fixture.h"

namespace {

class TimeTest : public Z80Test {
protected:
    void SetUp() override {
        Z80Test::SetUp();
        clock.cpu_clock_hz = 1'000'000;  // one cycle per microsecond
        clock.emulated_time_us = 1000;
    }
};

TEST_F(TimeTest, AccessesSeeTheirInstructionsStart) {
    load_code({
        0x00,              // NOP                     4, starts at 0
        0xD3, 0x01,        // OUT (1),A              11, starts at 4
        0xDD, 0xD3, 0x02,  // OUT after DD: 4 + 11, nested start at 15 + 4
        0xFB, 0xD3, 0x03,  // EI, OUT: 4 + 11, nested start at 30 + 4
        0xED, 0xD3, 0x04,  // OUT after ED: 8 + 11, nested start at 45 + 8
        0xED, 0xB3,        // OTIR, B = 2: both writes at its start, 64
        0x00,
    });
    cpu.set_bc(0x0210);
    cpu.set_hl(0x4000);
    cpu.execute(64 + 21 + 16);
    const std::vector<int64_t> expected = {1004, 1019, 1034, 1053, 1064, 1064};
    ASSERT_EQ(ports.log.size(), expected.size());
    for (size_t index = 0; index < expected.size(); ++index)
        EXPECT_EQ(ports.log[index].time_us, expected[index]) << "access " << index;
    EXPECT_EQ(clock.emulated_time_us, 1000 + 64 + 21 + 16);
    EXPECT_EQ(clock.live_clock, nullptr);
}

TEST_F(TimeTest, StoredTimeTruncatesAndCarriesTheFractionToTheNextCall) {
    clock.cpu_clock_hz = 3'579'545;
    cpu.execute(228);  // 57 NOPs, 228 cycles: 63.69 microseconds
    EXPECT_EQ(clock.emulated_time_us, 1063);
    cpu.execute(228);  // 127.39 microseconds in all
    EXPECT_EQ(clock.emulated_time_us, 1127);
}

TEST_F(TimeTest, ASecondOfScanLinesKeepsPaceWithTheCycles) {
    clock.cpu_clock_hz = 3'579'545;
    constexpr int64_t lines = 262 * 60;
    for (int64_t line = 0; line < lines; ++line) cpu.execute(228);
    EXPECT_EQ(clock.emulated_time_us, 1000 + lines * 228 * 1'000'000 / 3'579'545);
}

TEST_F(TimeTest, ClockIsLiveOnlyDuringExecute) {
    load_code({0xD3, 0x01});
    const EmulatedClock* during = nullptr;
    ports.on_write = [&] { during = clock.live_clock; };
    cpu.execute(11);
    EXPECT_EQ(during, &cpu);
    EXPECT_EQ(clock.live_clock, nullptr);
    EXPECT_EQ(clock.now_us(), 1011);
}

}  // namespace
