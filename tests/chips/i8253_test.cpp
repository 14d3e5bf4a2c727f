#include "chips/i8253.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <memory>
#include <vector>

#include "chips/i8255.h"
#include "sound/sound_stream.h"
#include "tests/support/recording_device.h"

namespace {

constexpr uint32_t COUNTER0 = 0;
constexpr uint32_t COUNTER1 = 1;
constexpr uint32_t COUNTER2 = 2;
constexpr uint32_t CONTROL = 3;

// The timer as the machine wires it: the interrupt line as a recorder, the real 8255 (mode
// 0x8A, port C's low half as outputs) for the interrupt enable, and a sound stream to hear it.
class I8253Test : public ::testing::Test {
protected:
    void SetUp() override {
        sound = std::make_unique<SoundStream>(clock, 48000, 4800);
        timer.sound = sound.get();

        ppi.reset();
        ppi.write_port8(3, 0x8A);
        timer.irq_target = &interrupt_line;
        timer.irq_signal = 0;
        timer.irq_mask = 1;
        timer.ppi = &ppi;
    }

    // Sends the low byte first, so the port must be waiting for its low byte, and counter 0 must
    // have been programmed for two bytes. The count must fit in 16 bits.
    void write_count(uint32_t port, uint32_t count) {
        timer.write_port8(port, count & 0xFF);
        timer.write_port8(port, count >> 8);
    }
    // These are bit set/reset commands to the 8255: bits 1-3 choose the port C bit and bit 0 is
    // its new value, so 0x05 sets bit 2 and 0x04 clears it.
    void enable_timer_interrupt(bool on) { ppi.write_port8(3, on ? 0x05 : 0x04); }
    void run_lines(int lines) {
        for (int i = 0; i < lines; ++i) timer.on_event(0, 0);
    }
    uint32_t read_count(uint32_t port) {
        // Each read moves the port on to its other byte. The low byte gets a statement of its own
        // because two reads in one expression could run in either order.
        const uint32_t low = timer.read_port8(port);
        return (timer.read_port8(port) << 8) | low;
    }

    MachineClock clock;
    std::unique_ptr<SoundStream> sound;
    I8255 ppi;
    I8253 timer{clock};
    RecordingDevice interrupt_line;
};

// Counter 0 at the emulated time the test sets: its clock is a quarter of 3,579,545 Hz.
class Counter0Test : public I8253Test {
protected:
    void at_us(int64_t us) { clock.emulated_time_us = us; }
    static int64_t tick_at_us(int64_t us) { return I8253::counter0_tick_at(us * 1000); }
    // The speaker's average drive over [from_us, to_us).
    double average_drive(int64_t from_us, int64_t to_us) const {
        return timer.drive(from_us * 1000.0, to_us * 1000.0) / ((to_us - from_us) * 1000.0);
    }
    void start_plain_tone(uint32_t count) {
        timer.write_port8(CONTROL, 0x36);
        write_count(COUNTER0, count);
        timer.write_speaker_gate(true);
    }
    std::vector<int16_t> ring(int64_t from, int64_t to) const {
        return {sound->sample_ring.begin() + from, sound->sample_ring.begin() + to};
    }
    // From the sample where the tone stopped on, each sample is at most the step the stop
    // made, dying away with the high-pass: silence within a fraction of a second.
    void expect_silence_from(size_t stop) {
        at_us(580'000);
        sound->generate_to_now(timer);
        const double pole = std::exp(-2.0 * std::numbers::pi * 5.0 / 48000);
        double bound = 2 * 8191;
        for (size_t i = stop; i < 27'840; ++i, bound *= pole) {
            ASSERT_LE(std::abs(sound->sample_ring[i]), bound + 1) << "sample " << i;
        }
        EXPECT_EQ(ring(26'000, 27'840), std::vector<int16_t>(1840, 0));
    }
};

TEST_F(Counter0Test, ClockIsAQuarterOfTheColourClockAtEitherProcessorSetting) {
    EXPECT_EQ(I8253::counter0_tick_at(4'000'000'000), 3'579'545);
    // A tick lasts about 1,117.46 ns and only whole ticks count, so 1,117 ns give none and 1,118
    // ns give one.
    EXPECT_EQ(I8253::counter0_tick_at(1'117), 0);
    EXPECT_EQ(I8253::counter0_tick_at(1'118), 1);
    // Four hours on, the tick must still be exact. Nanoseconds times 3,579,545 would be about
    // 5.2e19 here, more than an int64_t holds.
    EXPECT_EQ(I8253::counter0_tick_at(3600LL * 4'000'000'000 + 1'118), 3600LL * 3'579'545 + 1);
}

TEST_F(Counter0Test, ReadsTheRunningCountAtTheTimeOfTheRead) {
    timer.write_speaker_gate(true);  // mode 0 counts while its gate is high
    timer.write_port8(CONTROL, 0x30);  // counter 0, low then high byte, mode 0
    write_count(COUNTER0, 0x1234);
    at_us(1000);
    // The count is loaded one tick after it is written. At 1000 us the clock is at tick 894, so
    // 893 ticks have been counted and 0x1234 has fallen to 0x0EB7.
    const uint32_t expected = 0x1234 - static_cast<uint32_t>(tick_at_us(1000) - 1);
    EXPECT_EQ(read_count(COUNTER0), expected);
    timer.write_port8(CONTROL, 0x00);  // latch counter 0
    at_us(2000);
    EXPECT_EQ(read_count(COUNTER0), expected) << "the latched count";
}

TEST_F(Counter0Test, ItsByteOrderIsItsOwn) {
    timer.write_speaker_gate(true);
    timer.write_port8(CONTROL, 0x30);
    timer.write_port8(COUNTER0, 0x34);
    run_lines(3);                      // scan lines restart counter 1 and 2's bytes only
    timer.write_port8(CONTROL, 0x74);  // nor does counter 1's control word touch counter 0
    timer.write_port8(COUNTER0, 0x12);
    at_us(10);
    // Tick 8 has been reached, so 7 are counted and the read gives 0x122D. Had the byte order
    // restarted, 0x12 would have been taken as a new low byte.
    EXPECT_EQ(read_count(COUNTER0), 0x1234u - static_cast<uint32_t>(tick_at_us(10) - 1));
}

TEST_F(Counter0Test, SpeakerIsTheOutputWhileTheGateIsSet) {
    timer.write_port8(CONTROL, 0x36);
    write_count(COUNTER0, 0x200);
    EXPECT_EQ(average_drive(0, 10'000), 0.0) << "gate clear: the speaker is off";
    timer.write_speaker_gate(true);
    EXPECT_TRUE(timer.speaker_gate());
    // Ten periods of 0x200 ticks (1,117.46 ns each), give or take the tick before the load.
    EXPECT_NEAR(timer.drive(0.0, 10 * 0x200 * 1'117.4603), 0.0, 3000.0);
    // A period of 0x200 ticks is about 572 us, so the line falls near 287 us and rises near 573
    // us. Both stretches keep clear of these edges.
    EXPECT_NEAR(average_drive(1, 280), 1.0, 0.01) << "the high half";
    EXPECT_NEAR(average_drive(300, 560), -1.0, 0.01) << "the low half";
    at_us(100'000);
    timer.write_port8(CONTROL, 0x30);  // mode 0: the line goes low and stays low
    EXPECT_EQ(average_drive(100'000, 200'000), -1.0);
}

TEST_F(Counter0Test, WorksWithoutASoundStream) {
    timer.sound = nullptr;
    start_plain_tone(0x300);
    at_us(10);
    timer.write_port8(CONTROL, 0x30);
    EXPECT_EQ(average_drive(10, 100), -1.0);
}

TEST_F(Counter0Test, ChangesOfCourseBringTheSoundUpToTheAccess) {
    start_plain_tone(0x200);
    sound->generate_to_now(timer);
    at_us(1000);
    write_count(COUNTER0, 0x200);
    EXPECT_EQ(sound->write_position, 0) << "the same count again changes nothing";
    // The stream must be filled up to 1000 us, 48 samples at 48 kHz, before the new count takes
    // effect, or those samples would get the new pitch.
    write_count(COUNTER0, 0x100);
    EXPECT_EQ(sound->write_position, 48);
    at_us(2000);
    timer.write_port8(CONTROL, 0x36);
    EXPECT_EQ(sound->write_position, 96);
    at_us(3000);
    timer.read_port8(COUNTER0);
    timer.write_port8(CONTROL, 0x00);
    EXPECT_EQ(sound->write_position, 96) << "reads and latches change nothing";
}

TEST_F(Counter0Test, PlainToneHasTheCountsPitchAndHalfTheAmplitude) {
    start_plain_tone(0x200);
    at_us(500'000);
    sound->generate_to_now(timer);
    const std::vector<int16_t> samples = ring(4800, 24'000);  // past the high-pass's settling
    std::vector<size_t> rising;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0) rising.push_back(i);
    }
    // The 19,200 samples are 0.4 s, about 699 periods at 1,747.8 Hz. The check also keeps the
    // division below from having no gaps to divide by.
    ASSERT_GT(rising.size(), 100u);
    const double period = double(rising.back() - rising.front()) / double(rising.size() - 1);
    EXPECT_NEAR(48000.0 / period, 894886.25 / 512, 894886.25 / 512 * 0.005);
    const int16_t peak = *std::max_element(samples.begin(), samples.end());
    EXPECT_NEAR(peak, 8191, 8191 * 0.02) << "0.5 x A at volume 5";
}

TEST_F(Counter0Test, PlainToneFallsSilentWhenTheGateCloses) {
    start_plain_tone(0x200);
    at_us(200'000);
    sound->generate_to_now(timer);
    timer.write_speaker_gate(false);
    expect_silence_from(9600);
}

TEST_F(Counter0Test, PlainToneFallsSilentWhenItsModeWordComesAgain) {
    start_plain_tone(0x200);
    at_us(200'000);
    // No generate_to_now comes first: the control word itself must bring the stream up to sample
    // 9600, which is 200 ms. A line that stays high is a constant drive, which the high-pass takes
    // to zero.
    timer.write_port8(CONTROL, 0x36);  // the line stays high from here on
    expect_silence_from(9600);
}

TEST_F(I8253Test, CountersOneAndTwoReadTheirRunningValue) {
    write_count(COUNTER1, 0x1234);
    run_lines(3);
    EXPECT_EQ(read_count(COUNTER1), 0x1231u);

    I8253 fresh{clock};
    fresh.on_event(0, 0);
    EXPECT_EQ(fresh.read_port8(COUNTER1), 0xFFu) << "a stopped counter 1 falls below zero";
    EXPECT_EQ(fresh.read_port8(COUNTER1), 0xFFu);
    EXPECT_EQ(fresh.read_port8(COUNTER2), 0x00u) << "counter 2 only moves on counter 1 expiries";
}

TEST_F(I8253Test, ControlPortReadRestartsCounterOneAndTwoAtTheLowByte) {
    write_count(COUNTER1, 0x1234);
    EXPECT_EQ(timer.read_port8(COUNTER1), 0x34u);
    // The next read of counter 1 would have given its high byte; reading the control port puts it
    // back to the low byte.
    EXPECT_EQ(timer.read_port8(CONTROL), 0xFFu);
    EXPECT_EQ(timer.read_port8(COUNTER1), 0x34u);
    EXPECT_EQ(timer.read_port8(COUNTER1), 0x12u);
}

TEST_F(I8253Test, LatchCommandHoldsCounterOneAndTwoForTheirNextReads) {
    write_count(COUNTER1, 0x0100);
    write_count(COUNTER2, 0x0300);
    run_lines(2);
    timer.write_port8(CONTROL, 0x40);  // latch counter 1
    timer.write_port8(CONTROL, 0x80);  // latch counter 2
    run_lines(5);
    // The latch holds 0x0100 - 2 = 0x00FE, whatever the lines after it do. Once both bytes are
    // read, the running value shows all 8 lines. Counter 2 has not moved because counter 1 has not
    // expired.
    EXPECT_EQ(timer.read_port8(COUNTER1), 0xFEu);
    run_lines(1);
    EXPECT_EQ(timer.read_port8(COUNTER1), 0x00u) << "the pair comes from the latch";
    EXPECT_EQ(read_count(COUNTER1), 0x0100u - 8) << "and then the running value again";
    EXPECT_EQ(read_count(COUNTER2), 0x0300u);
}

struct CascadeCase {
    const char* name;
    uint32_t count1, count2;
    bool interrupt_enabled;
    int lines;
    size_t interrupts;
    friend void PrintTo(const CascadeCase& c, std::ostream* os) { *os << c.name; }
};

class I8253Cascade : public I8253Test, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(I8253Cascade, CountsScanLinesIntoTimerInterrupts) {
    const CascadeCase& c = GetParam();
    enable_timer_interrupt(c.interrupt_enabled);
    write_count(COUNTER2, c.count2);
    write_count(COUNTER1, c.count1);
    run_lines(c.lines);
    ASSERT_EQ(interrupt_line.signals.size(), c.interrupts);
    for (const auto& signal : interrupt_line.signals) {
        // The id 0 and mask 1 are the irq_signal and irq_mask set in SetUp.
        EXPECT_EQ(signal, (RecordingDevice::Signal{0, 0xFFFFFFFF, 1}));
    }
}

// With 100 and 3 an interrupt comes every 300 lines. A count of 1 runs as 2, so 1 with 2 and 1
// with 1 both take 4 lines, or 10 interrupts in 40 lines. A count of 0 stops its counter.
INSTANTIATE_TEST_SUITE_P(
    Counts, I8253Cascade,
    ::testing::Values(CascadeCase{"JustBefore300Lines", 100, 3, true, 299, 0},
                      CascadeCase{"At300Lines", 100, 3, true, 300, 1},
                      CascadeCase{"Every300Lines", 100, 3, true, 900, 3},
                      CascadeCase{"PortCBit2Clear", 100, 3, false, 900, 0},
                      CascadeCase{"CountOfOneIsTwoLines", 1, 2, true, 40, 10},
                      CascadeCase{"OneOnBoth", 1, 1, true, 40, 10},
                      CascadeCase{"Counter1Stopped", 0, 3, true, 1000, 0},
                      CascadeCase{"Counter2Stopped", 10, 0, true, 1000, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(I8253Test, InterruptEnableIsReadEachTimeCounterTwoExpires) {
    write_count(COUNTER2, 1);
    write_count(COUNTER1, 10);  // counter 2 of 1 runs as 2: one expiry every 20 lines
    enable_timer_interrupt(true);
    run_lines(20);
    enable_timer_interrupt(false);
    run_lines(20);
    enable_timer_interrupt(true);
    run_lines(20);
    // Each run of 20 lines holds one expiry. The middle one finds the enable clear and is dropped,
    // not kept for later.
    EXPECT_EQ(interrupt_line.signals.size(), 2u);
}

TEST_F(I8253Test, WithoutAnInterruptEnableSourceNothingIsSignalled) {
    timer.ppi = nullptr;
    write_count(COUNTER2, 2);
    write_count(COUNTER1, 2);
    run_lines(100);
    EXPECT_TRUE(interrupt_line.signals.empty());
}

struct ToggleTimeoutCase {
    int lines_between_bytes;
    uint32_t reload_after;
};

class I8253ToggleTimeout : public I8253Test, public ::testing::WithParamInterface<ToggleTimeoutCase> {};

TEST_P(I8253ToggleTimeout, HalfWrittenCountExpiresAfterOneLine) {
    // With at most one line between them the bytes pair up as 0x2010. After two lines the port is
    // back at its low byte, so 0x20 starts a new count.
    timer.write_port8(COUNTER1, 0x10);
    run_lines(GetParam().lines_between_bytes);
    timer.write_port8(COUNTER1, 0x20);
    EXPECT_EQ(timer.reload1, GetParam().reload_after);
}

INSTANTIATE_TEST_SUITE_P(Lines, I8253ToggleTimeout,
                         ::testing::Values(ToggleTimeoutCase{0, 0x2010}, ToggleTimeoutCase{1, 0x2010},
                                           ToggleTimeoutCase{2, 0x20}),
                         [](const auto& info) {
                             return std::to_string(info.param.lines_between_bytes) + "LinesBetweenBytes";
                         });

TEST_F(I8253Test, EveryControlWordRestartsHalfWrittenCounts) {
    // None of these words selects counter 2, yet each must put it back to its low byte. The 0x00
    // written at the end completes the pair, so the next round starts at the low byte again.
    for (uint32_t word : {0x30u, 0x36u, 0x74u, 0x00u}) {
        timer.write_port8(COUNTER2, 0x10);
        timer.write_port8(CONTROL, word);
        timer.write_port8(COUNTER2, 0x20);
        EXPECT_EQ(timer.reload2, 0x20u) << "control word " << word;
        timer.write_port8(COUNTER2, 0x00);
    }
}

TEST_F(I8253Test, CounterRunsWithItsLowByteUntilTheHighByteArrives) {
    write_count(COUNTER2, 5);
    timer.write_port8(COUNTER1, 1);
    run_lines(1);
    EXPECT_EQ(read_count(COUNTER2), 4u) << "counter 1 expired on its low byte alone";
}

}  // namespace
