// The debugger on a running machine, with programs/debuggee.asm as the monitor ROM: what it
// records of the instructions run, what its watchpoints see and do not see, its breaks on a
// frame and on a pause, and that a session leaves the machine's own bus as it found it.
#include "debugger/debugger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "debugger/symbol_files.h"
#include "host/headless_machine.h"
#include "tests/support/temporary_directory.h"

namespace {

class DebuggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(directory.path.empty());
        std::filesystem::copy_file(DEBUGGER_PROGRAM_DIR "debuggee.bin", directory.path / "IPL.ROM");
        std::filesystem::copy_file(BUILTIN_FONT, directory.path / "FONT.ROM");
        ASSERT_EQ(debugger::load_symbol_file(DEBUGGER_PROGRAM_DIR "debuggee.labels", symbols), "");
        driver = std::make_unique<HeadlessMachine>(MachinePaths::in(directory.path.string() + "/"));
        Settings settings;
        driver->start(settings);
        debug = &driver->machine.debug();
        debug->start_session();
    }

    // Frames run until the debugger stops, at most `frames` of them; answers whether it stopped.
    bool run_to_stop(int frames = 5) {
        for (int frame = 0; frame < frames; ++frame) {
            driver->step();
            if (debug->stopped()) return true;
        }
        return false;
    }
    uint16_t at(const char* label) const { return *symbols.address_of(label); }

    TemporaryDirectory directory;
    debugger::Symbols symbols;
    std::unique_ptr<HeadlessMachine> driver;
    debugger::Debugger* debug = nullptr;
};

TEST_F(DebuggerTest, TheTraceHoldsEveryInstructionInOrderWithItsTStates) {
    debug->add_breakpoint(at("idle"));
    ASSERT_TRUE(run_to_stop());
    const debugger::TraceRing& trace = debug->trace();
    ASSERT_EQ(trace.size(), debug->instructions_run());
    EXPECT_EQ(trace[0].pc, 0x0000);
    EXPECT_EQ(trace[1].pc, at("start"));
    EXPECT_EQ(trace[trace.size() - 1].bytes[0], 0xFB);  // the EI before idle
    uint64_t cycle = 0;
    int loop_passes = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
        EXPECT_EQ(trace[i].cycle, cycle) << "entry " << i;
        EXPECT_GT(trace[i].t_states, 0u);
        cycle += trace[i].t_states;
        loop_passes += trace[i].pc == at("count_loop");
    }
    EXPECT_EQ(loop_passes, 5);
    EXPECT_EQ(debug->cycles(), cycle);
    EXPECT_EQ(debug->current().pc, at("idle"));
}

TEST_F(DebuggerTest, TheRingKeepsTheLastHundredThousand) {
    for (int frame = 0; frame < 40 && debug->instructions_run() < 150'000; ++frame) driver->step();
    ASSERT_GT(debug->instructions_run(), 150'000u);
    const debugger::TraceRing& trace = debug->trace();
    ASSERT_EQ(trace.size(), 100'000u);
    EXPECT_EQ(trace[trace.size() - 1].cycle + trace[trace.size() - 1].t_states, debug->cycles());
    for (size_t i = 1; i < trace.size(); ++i) ASSERT_EQ(trace[i].cycle, trace[i - 1].cycle + trace[i - 1].t_states);
}

// The handler ends in EI and RETI, which the processor runs in one pass; the debugger still
// sees two instructions, and a breakpoint on the RETI stops before it.
TEST_F(DebuggerTest, TheInstructionAfterEiIsReachedOnItsOwn) {
    const uint16_t reti = static_cast<uint16_t>(at("start") - 2);
    debug->add_breakpoint(reti);
    ASSERT_TRUE(run_to_stop());
    EXPECT_EQ(debug->last_stop().reason, debugger::StopReason::breakpoint);
    EXPECT_EQ(debug->current().pc, reti);
    EXPECT_EQ(debug->trace()[debug->trace().size() - 1].bytes[0], 0xFB);
    debug->step_out();
    ASSERT_TRUE(run_to_stop());
    EXPECT_EQ(debug->last_stop().reason, debugger::StopReason::step);
    EXPECT_EQ(driver->machine.cpu->sp, 0x9000);
}

TEST_F(DebuggerTest, AReadWatchSeesDataNotTheInstructionsOwnBytes) {
    debugger::Watchpoint code{.space = debugger::Watchpoint::Space::memory, .reads = true, .writes = false,
                              .first = 0x0000, .last = 0x0FFF};
    const int code_watch = debug->add_watchpoint(code);
    debugger::Watchpoint ticks{.space = debugger::Watchpoint::Space::memory, .reads = true, .writes = false,
                               .first = 0x8001, .last = 0x8001};
    const int ticks_watch = debug->add_watchpoint(ticks);
    ASSERT_TRUE(run_to_stop());
    const debugger::Stop& stop = debug->last_stop();
    EXPECT_EQ(stop.reason, debugger::StopReason::watchpoint);
    EXPECT_EQ(stop.id, ticks_watch);
    EXPECT_EQ(stop.access, debugger::Access::memory_read);
    EXPECT_EQ(stop.address, 0x8001);
    EXPECT_EQ(stop.instruction, at("interrupt") + 1);  // ld a, (TICKS)
    EXPECT_EQ(debug->watchpoints()[static_cast<size_t>(code_watch - 1)].hits, 0u);
}

TEST_F(DebuggerTest, WatchesSeeTheDevicesAndThePorts) {
    debugger::Watchpoint device{.space = debugger::Watchpoint::Space::memory, .reads = false, .writes = true,
                                .first = 0xE003, .last = 0xE003};
    debug->add_watchpoint(device);
    debugger::Watchpoint port{.space = debugger::Watchpoint::Space::port, .reads = false, .writes = true,
                              .first = 0x80, .last = 0x80};
    debug->add_watchpoint(port);
    ASSERT_TRUE(run_to_stop());
    EXPECT_EQ(debug->last_stop().access, debugger::Access::port_out);
    EXPECT_EQ(debug->last_stop().value, 0x55);
    debug->continue_running();
    ASSERT_TRUE(run_to_stop());
    EXPECT_EQ(debug->last_stop().access, debugger::Access::memory_write);
    EXPECT_EQ(debug->last_stop().address, 0xE003);
    EXPECT_EQ(debug->last_stop().value, 0x8A);
    // The write reached the 8255 all the same.
    EXPECT_EQ(driver->machine.ppi->input_mask[0], 0x00);
}

TEST_F(DebuggerTest, AFrameBreakStopsBeforeTheFrameAndThenRunsItWhole) {
    driver->step();
    debug->break_on_next_frame();
    const int64_t frames = driver->frames_run();
    ASSERT_TRUE(run_to_stop(1));
    EXPECT_EQ(debug->last_stop().reason, debugger::StopReason::frame);
    EXPECT_EQ(driver->frames_run(), frames);
    debug->continue_running();
    driver->step();
    EXPECT_FALSE(debug->stopped());
    EXPECT_EQ(driver->frames_run(), frames + 1);
}

TEST_F(DebuggerTest, APauseStopsAtOnceAndNothingRunsUntilTheMachineRunsOn) {
    driver->step();
    debug->pause();
    ASSERT_TRUE(debug->stopped());
    const uint64_t instructions = debug->instructions_run();
    for (int frame = 0; frame < 3; ++frame) driver->step();
    EXPECT_EQ(debug->instructions_run(), instructions);
    debug->step_into(3);
    driver->step();
    EXPECT_EQ(debug->instructions_run(), instructions + 3);
    EXPECT_EQ(debug->last_stop().reason, debugger::StopReason::step);
}

// Also when the session ends with the machine stopped in the middle of a frame, which the
// next frame call finishes.
TEST_F(DebuggerTest, AnEndedSessionGivesTheProcessorBackItsOwnBusAndPorts) {
    debugger::Watchpoint video{.space = debugger::Watchpoint::Space::memory, .reads = true, .writes = true,
                               .first = 0x1000, .last = 0xD7FF};
    debug->add_watchpoint(video);
    ASSERT_TRUE(run_to_stop());
    ASSERT_TRUE(driver->machine.schedule->frame_open());
    const CpuBus& bus = *driver->machine.memory;
    EXPECT_NE(driver->machine.cpu->memory, &bus);
    debug->end_session();
    EXPECT_EQ(driver->machine.cpu->memory, &bus);
    EXPECT_EQ(driver->machine.cpu->io, driver->machine.io.get());
    EXPECT_NE(bus.cpu_read[0x8000 / CpuBus::page_size], nullptr);
    const uint64_t instructions = debug->instructions_run();
    const int64_t frames = driver->frames_run();
    driver->step();
    EXPECT_EQ(driver->frames_run(), frames + 1) << "the stopped frame finished";
    driver->step();
    EXPECT_EQ(driver->machine.cpu->memory, &bus);
    EXPECT_EQ(debug->instructions_run(), instructions);
}

}  // namespace
