#include "chips/i8253.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "chips/i8255.h"
#include "host/host_state.h"
#include "platform/headless_platform.h"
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
        host = HostState{};
        platform::install(&headless);
        sound = std::make_unique<SoundStream>();
        host.sample_ring.assign(static_cast<size_t>(6 * host.buffer_samples), 0);
        host.sound = sound.get();

        ppi.reset();
        ppi.write_port8(3, 0x8A);
        timer.irq_target = &interrupt_line;
        timer.irq_signal = 0;
        timer.irq_mask = 1;
        timer.ppi = &ppi;
    }
    void TearDown() override {
        host.sound = nullptr;
        sound.reset();
        platform::install(nullptr);
        host = HostState{};
    }

    void write_count(uint32_t port, uint32_t count) {
        timer.write_port8(port, count & 0xFF);
        timer.write_port8(port, count >> 8);
    }
    void enable_timer_interrupt(bool on) { ppi.write_port8(3, on ? 0x05 : 0x04); }
    void run_lines(int lines) {
        for (int i = 0; i < lines; ++i) timer.on_event(0, 0);
    }
    uint32_t read_count(uint32_t port) {
        const uint32_t low = timer.read_port8(port);
        return (timer.read_port8(port) << 8) | low;
    }

    platform::HeadlessPlatform headless;
    std::unique_ptr<SoundStream> sound;
    I8255 ppi;
    I8253 timer;
    RecordingDevice interrupt_line;
};

TEST_F(I8253Test, ToneCountReachesTheSoundOnlyWithTheSecondByte) {
    sound->gate = 1;
    timer.write_port8(CONTROL, 0x36);
    timer.write_port8(COUNTER0, 0x00);
    EXPECT_EQ(sound->tone_count, 0) << "the low byte alone does not change the tone";
    timer.write_port8(COUNTER0, 0x02);
    EXPECT_EQ(timer.count0, 0x200u);
    EXPECT_EQ(sound->tone_count, 0x200);
    EXPECT_EQ(sound->tone_active, 1);

    sound->phase = 1.0;
    write_count(COUNTER0, 0x200);
    EXPECT_EQ(sound->phase, 0.0) << "a rewritten count restarts the wave";
}

TEST_F(I8253Test, ToneCountIsSilentWhileTheGateIsClear) {
    write_count(COUNTER0, 0x200);
    EXPECT_EQ(sound->tone_count, 0x200);
    EXPECT_EQ(sound->tone_active, 0);
}

TEST_F(I8253Test, Mode3ControlWordStopsTheToneAndMode0RestoresItWithTheGate) {
    for (uint32_t stop_word : {0x36u, 0x34u}) {
        write_count(COUNTER0, 0x200);
        sound->gate = 0;
        timer.write_port8(CONTROL, stop_word);
        EXPECT_EQ(timer.count0, 0u);
        EXPECT_EQ(timer.saved_count0, 0x200u);
        EXPECT_EQ(sound->tone_count, 0);

        timer.write_port8(CONTROL, 0x36);
        EXPECT_EQ(timer.saved_count0, 0x200u) << "stopping twice keeps the remembered count";

        timer.write_port8(CONTROL, 0x30);
        EXPECT_EQ(timer.count0, 0x200u);
        EXPECT_EQ(sound->gate, 1);
        EXPECT_EQ(sound->tone_count, 0x200);
        EXPECT_EQ(sound->tone_active, 1);
    }
}

TEST_F(I8253Test, Mode0ControlWordAfterResetSetsTheGateButStaysSilent) {
    timer.write_port8(CONTROL, 0x30);
    EXPECT_EQ(sound->gate, 1);
    EXPECT_EQ(timer.count0, 0u);
    EXPECT_EQ(sound->tone_active, 0);
}

TEST_F(I8253Test, WorksWithoutASoundStream) {
    host.sound = nullptr;
    write_count(COUNTER0, 0x300);
    timer.write_port8(CONTROL, 0x36);
    timer.write_port8(CONTROL, 0x30);
    EXPECT_EQ(timer.count0, 0x300u);
}

TEST_F(I8253Test, CounterZeroReadsBackTheProgrammedCountAndControlReadResetsTheToggle) {
    write_count(COUNTER0, 0x1234);
    EXPECT_EQ(timer.read_port8(COUNTER0), 0x34u);
    EXPECT_EQ(timer.read_port8(COUNTER0), 0x12u);
    EXPECT_EQ(timer.read_port8(COUNTER0), 0x34u);
    EXPECT_EQ(timer.read_port8(CONTROL), 0xFFu);
    EXPECT_EQ(timer.read_port8(COUNTER0), 0x34u) << "reading the control port restarts at the low byte";
    EXPECT_EQ(timer.read_port8(COUNTER0), 0x12u);
}

TEST_F(I8253Test, CountersOneAndTwoReadTheirRunningValue) {
    write_count(COUNTER1, 0x1234);
    run_lines(3);
    EXPECT_EQ(read_count(COUNTER1), 0x1231u);

    I8253 fresh;
    fresh.on_event(0, 0);
    EXPECT_EQ(fresh.read_port8(COUNTER1), 0xFFu) << "a stopped counter 1 falls below zero";
    EXPECT_EQ(fresh.read_port8(COUNTER1), 0xFFu);
    EXPECT_EQ(fresh.read_port8(COUNTER2), 0x00u) << "counter 2 only moves on counter 1 expiries";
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
        EXPECT_EQ(signal, (RecordingDevice::Signal{0, 0xFFFFFFFF, 1}));
    }
}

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
