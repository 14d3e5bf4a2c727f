#include "host/frame_schedule.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "bus/memory.h"
#include "tests/support/case_name.h"
#include "chips/i8255.h"
#include "display/display.h"

namespace {

// What the processor finds at the start of its slice of a line.
struct LineSeen {
    // The cycles handed to execute() for this line.
    int32_t grant;
    uint8_t port_c;
    uint8_t line_status;
    int32_t vram_access_flag;
    uint8_t tempo_flag;
    uint8_t cursor_blink_flag;
};

// Stands in for the processor: records each grant with the line-start state and then disturbs
// that state as a running program would, so the next line must set it again.
class RecordingProcessor final : public DEVICE {
public:
    RecordingProcessor(MEMORY& memory_map, I8255& parallel) : memory(memory_map), ppi(parallel) {}

    void execute(int32_t cycles) override {
        // The number of records so far is the line's number, taken before this one is added; the
        // remainder keeps it in 0-261 over several frames.
        int32_t line = static_cast<int32_t>(seen.size() % FrameSchedule::lines_per_frame);
        seen.push_back({cycles, static_cast<uint8_t>(ppi.read_port8(2)), memory.line_status,
                        memory.vram_access_flag, memory.tempo_flag, memory.cursor_blink_flag});
        memory.line_status = 0;
        memory.vram_access_flag = 1;
        // Called after the record is made, so what the hook changes is not mistaken for the state
        // at the line's start.
        if (on_line) on_line(line);
    }

    std::vector<LineSeen> seen;
    std::function<void(int32_t line)> on_line;

private:
    MEMORY& memory;
    I8255& ppi;
};

class FrameScheduleTest : public ::testing::Test {
protected:
    void SetUp() override {
        memory.initialize();
        memory.reset();
        ppi.reset();
        memory.ppi = &ppi;
        memory.ppi_signal = I8255::SIG_PORT_C;
        memory.timer->ppi = &ppi;
        display.initialize();
        display.text_vram_link = memory.text_vram.data();
        display.color_vram_link = memory.color_vram.data();
    }

    // The lines (0-261) after which the flag selected by read had changed.
    std::vector<int32_t> lines_flipping(uint8_t LineSeen::*flag, uint8_t final_value) const {
        std::vector<int32_t> lines;
        for (size_t k = 0; k < processor.seen.size(); ++k) {
            // A flip during line k is seen in the record of line k + 1. The last line has no
            // successor, so the caller passes the flag's value after the frame.
            uint8_t after = k + 1 < processor.seen.size() ? processor.seen[k + 1].*flag : final_value;
            if (after != processor.seen[k].*flag) lines.push_back(static_cast<int32_t>(k));
        }
        return lines;
    }

    MachineClock clock;
    MEMORY memory{clock};
    I8255 ppi;
    DISPLAY display;
    RecordingProcessor processor{memory, ppi};
    FrameSchedule schedule{memory, processor, display, clock};
};

struct ClockCase {
    const char* name;
    uint32_t clock_hz;
    int32_t cycles_per_line;
    friend void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }
};

class FrameScheduleClockTest : public FrameScheduleTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(FrameScheduleClockTest, GrantsTheSameSliceToEveryLine) {
    clock.cpu_clock_hz = GetParam().clock_hz;
    schedule.run_frame(true);

    ASSERT_EQ(processor.seen.size(), 262u);
    for (const LineSeen& line : processor.seen) EXPECT_EQ(line.grant, GetParam().cycles_per_line);
    EXPECT_EQ(schedule.cycle_accumulator, 262u * static_cast<uint32_t>(GetParam().cycles_per_line));
}

INSTANTIATE_TEST_SUITE_P(Clocks, FrameScheduleClockTest,
                         ::testing::Values(ClockCase{"Full", 3579545, 228}, ClockCase{"Slow", 2000000, 128}),
                         CaseName());

TEST_F(FrameScheduleTest, DisplayStatusIsHighOnTheDisplayedLinesOnly) {
    schedule.run_frame(true);
    schedule.run_frame(true);

    ASSERT_EQ(processor.seen.size(), 2u * 262);
    for (size_t k = 0; k < processor.seen.size(); ++k) {
        SCOPED_TRACE(k);
        bool displayed = k % 262 < 200;
        EXPECT_EQ(processor.seen[k].port_c & 0x80, displayed ? 0x80 : 0x00);
    }
}

TEST_F(FrameScheduleTest, EveryLineStartsWithLineStatusSetAndNoVideoAccess) {
    schedule.run_frame(true);
    for (const LineSeen& line : processor.seen) {
        EXPECT_EQ(line.line_status, 0x80);
        EXPECT_EQ(line.vram_access_flag, 0);
    }
}

// The running total before the frame and the lines on which each flag must flip. An event comes
// when the total divided by its period gives a new quotient, so the starting total decides the
// line.
struct EventCase {
    const char* name;
    uint32_t clock_hz;
    uint32_t accumulator_before;
    std::vector<int32_t> tempo_lines;  // lines whose cycles cross a multiple of clock / 64
    std::vector<int32_t> blink_lines;  // lines whose cycles cross a multiple of 1,200,000
    friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

class FrameScheduleEventTest : public FrameScheduleTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(FrameScheduleEventTest, TimedEventsComeOnTheLinesThatCrossTheirMultiples) {
    const EventCase& c = GetParam();
    clock.cpu_clock_hz = c.clock_hz;
    schedule.cycle_accumulator = c.accumulator_before;

    schedule.run_frame(false);

    EXPECT_EQ(lines_flipping(&LineSeen::tempo_flag, memory.tempo_flag), c.tempo_lines);
    EXPECT_EQ(lines_flipping(&LineSeen::cursor_blink_flag, memory.cursor_blink_flag), c.blink_lines);
}

INSTANTIATE_TEST_SUITE_P(
    Multiples, FrameScheduleEventTest,
    ::testing::Values(
        // 228 x 246 = 56,088 is the first total past 55,930.
        EventCase{"TempoAtFullClock", 3579545, 0, {245}, {}},
        // 128 x 245 = 31,360 is the first total past 31,250.
        EventCase{"TempoAtSlowClock", 2000000, 0, {244}, {}},
        // The first line reaches 1,200,000 exactly; 22 x 55,930 = 1,230,460 comes on line 134.
        EventCase{"BlinkOnTheFirstLine", 3579545, 1'200'000 - 228, {134}, {0}},
        // 2^32 - 101 + 228 wraps to 127: both quotients fall to 0 on the first line.
        EventCase{"BothOnTheWrapOfTheTotal", 3579545, 0xFFFFFFFFu - 100, {0, 245}, {0}}),
    CaseName());

TEST_F(FrameScheduleTest, BlinkEventReachesTheParallelInterfaceAsPortCBit6) {
    schedule.cycle_accumulator = 1'200'000 - 228;
    schedule.run_frame(false);
    EXPECT_EQ(processor.seen[0].port_c & 0x40, 0x00);
    EXPECT_EQ(processor.seen[1].port_c & 0x40, 0x40);
}

TEST_F(FrameScheduleTest, ChangedLinesAreDrawnFromTheVideoRamAtTheStartOfTheirLine) {
    // Line 3's slice gives text row 0 a red background: its lines 0-3 have already been
    // passed in this frame, lines 4-7 have not.
    processor.on_line = [this](int32_t line) {
        if (line == 3) memory.write_memory8(0xD800, 0x72);
    };
    // True means that at least one line was drawn.
    EXPECT_TRUE(schedule.run_frame(true));

    for (int32_t line = 0; line < 8; ++line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(memory.line_dirty[line], line < 4 ? 1 : 0);
        EXPECT_EQ(display.line_pixels(line)[0], line < 4 ? 0x000000u : 0xFF0000u);
    }

    processor.on_line = nullptr;
    EXPECT_TRUE(schedule.run_frame(true));
    EXPECT_EQ(display.line_pixels(0)[0], 0xFF0000u);
    EXPECT_FALSE(schedule.run_frame(true));  // nothing changed any more
}

// Skipping a frame must not lose changes: one character written to the text RAM marks the eight
// lines of its row, and the marks last until a frame that draws clears them.
TEST_F(FrameScheduleTest, AFrameThatDoesNotDrawKeepsTheChangedLinesForLater) {
    memory.write_memory8(0xD000, 0x01);
    EXPECT_FALSE(schedule.run_frame(false));
    for (int32_t line = 0; line < 8; ++line) EXPECT_EQ(memory.line_dirty[line], 1);
    EXPECT_TRUE(schedule.run_frame(true));
    for (int32_t line = 0; line < 8; ++line) EXPECT_EQ(memory.line_dirty[line], 0);
}

}  // namespace
