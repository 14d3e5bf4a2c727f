// The debugger of a running machine, with no window code: breakpoints on execution (with a
// condition and a hit count), watchpoints on memory reads and writes and on I/O ports, stepping
// (into, over, out, to an address), breaks on the next interrupt, frame or tape operation, the
// T-states counted, and the trace ring of the last instructions run.
//
// It works while a debugging session is on. The machine then runs its frames through the
// debugged frame (FrameSchedule::run_frame_debugged), whose processor grants come through
// run_line and resume_line: the processor tells the debugger of every instruction, and a stop
// ends the grant there, the frame waiting at that point until the machine runs on. Memory is
// watched through the bus's page tables (a watched page leaves the fast path) and ports through
// the ports, by a bus of the session's own between the processor and the machine's
// (debugger/session_bus.h); with no session on, the machine runs exactly as without a debugger.
//
// Everything happens on the thread that runs the machine, between its frames or inside them:
// a command given while the machine is not running takes effect at once.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cpu/debug_hooks.h"
#include "debugger/expressions.h"
#include "debugger/session_bus.h"
#include "debugger/trace_ring.h"

class I8255;
class IO;
class MEMORY;
class Z80;

namespace debugger {

struct Breakpoint {
    int id = 0;
    uint16_t address = 0;
    std::optional<Condition> condition;
    uint64_t stop_from_hit = 1;  // it stops at this hit and every one after
    uint64_t hits = 0;           // times reached with the condition true
};

struct Watchpoint {
    enum class Space : uint8_t { memory, port };
    int id = 0;
    Space space = Space::memory;
    bool reads = false;   // memory reads, or IN
    bool writes = true;   // memory writes, or OUT
    uint16_t first = 0;   // a port is its low byte
    uint16_t last = 0;
    uint64_t hits = 0;
};

enum class StopReason : uint8_t { none, pause, breakpoint, watchpoint, step, run_to, interrupt, frame, tape };

struct Stop {
    StopReason reason = StopReason::none;
    int id = 0;  // of the breakpoint or watchpoint
    // A watchpoint's access: what, where and which byte, and where the instruction that made it
    // begins (the processor stands after it).
    Access access = Access::memory_write;
    uint16_t address = 0;
    uint8_t value = 0;
    uint16_t instruction = 0;
    CpuBus::TapeOperation tape = CpuBus::TapeOperation::read_header;
};

// Told of every instruction a session runs, once it has run (a trace file).
class TraceSink {
public:
    virtual void instruction_run(const TraceEntry& entry) = 0;

protected:
    ~TraceSink() = default;
};

class Debugger final : private Z80DebugHooks, private AccessListener {
public:
    Debugger(Z80& cpu, MEMORY& memory, IO& io, I8255& ppi);
    ~Debugger();
    Debugger(const Debugger&) = delete;
    Debugger& operator=(const Debugger&) = delete;

    // A session starts with the machine running; ending it lets the machine run on unwatched.
    // Breakpoints and watchpoints are kept from one session to the next.
    void start_session();
    void end_session();
    bool session_on() const { return session; }

    // Breakpoints and watchpoints share their numbers, which count from 1.
    int add_breakpoint(uint16_t address, std::optional<Condition> condition = std::nullopt, uint64_t stop_from_hit = 1);
    int add_watchpoint(Watchpoint watchpoint);
    bool remove(int id);
    void remove_all();
    const std::vector<Breakpoint>& breakpoints() const { return breakpoint_list; }
    const std::vector<Watchpoint>& watchpoints() const { return watchpoint_list; }
    bool breakpoint_at(uint16_t address) const { return breakpoint_addresses[address]; }

    // Each lets a stopped machine run on, until the next stop. Step over steps over a CALL,
    // an RST, a repeating block instruction and a HALT: it stops at the instruction after it,
    // or as soon as SP rises above its value there (a routine that drops its return address).
    // Step out stops once a return takes SP above its value now.
    void continue_running();
    // Stops after `count` instructions.
    void step_into(uint32_t count = 1);
    void step_over();
    void step_out();
    void run_to(uint16_t address);
    // Stops the machine where it is now, before its next instruction.
    void pause();
    // Each fires once.
    void break_on_next_interrupt() { interrupt_break = true; }
    void break_on_next_frame() { frame_break = true; }
    void break_on_next_tape_operation() { tape_break = true; }

    bool stopped() const { return is_stopped; }
    const Stop& last_stop() const { return stop; }
    // T-states run in sessions; since the last stop, or, when stopped, from the stop before
    // to this one.
    uint64_t cycles() const { return cycles_seen; }
    uint64_t cycles_since_last_stop() const { return is_stopped ? cycles_of_last_run : cycles_seen - cycles_at_stop; }
    uint64_t instructions_run() const { return instructions; }
    const TraceRing& trace() const { return ring; }
    // The instruction the processor stands at, with the registers as they are.
    const TraceEntry& current() const { return pending; }

    TraceSink* sink = nullptr;

    // For the debugged frame: true stops the machine before the frame begins; then false when
    // a line's grant was cut short by a stop, and true when it ran to its end.
    bool frame_starting();
    bool run_line(int32_t cycles);
    bool resume_line();

    Z80& cpu;
    MEMORY& memory;
    IO& io;
    I8255& ppi;

private:
    enum class Mode : uint8_t { run, step_into, step_over, step_out, run_to };

    void grant_starting() override;
    bool after_pass(bool instruction_ran) override;
    void accessed(Access access, uint16_t address, uint8_t value) override;
    void tape_operation(CpuBus::TapeOperation operation) override;

    void resume(Mode new_mode);
    void record_pending(bool after_interrupt);
    // What a pass did: ran an instruction (the one at pc; a return, or not) or accepted an
    // interrupt, or both.
    struct Passed {
        bool instruction_ran;
        bool interrupted;
        uint16_t pc;
        bool returned;
    };
    std::optional<Stop> reason_to_stop(const Passed& passed);
    std::optional<Stop> breakpoint_stop(bool halt_repeat);
    bool step_done(const Passed& passed, bool halt_repeat);
    void stop_with(const Stop& reason);
    void hook_watches();
    uint8_t pending_length();

    bool session = false;
    bool is_stopped = false;
    Stop stop;
    Mode mode = Mode::run;
    uint16_t target = 0;     // step over, run to
    uint16_t base_sp = 0;    // step over, step out
    uint32_t steps_left = 0; // step into
    bool interrupt_break = false;
    bool frame_break = false;
    bool tape_break = false;

    std::vector<Breakpoint> breakpoint_list;
    std::vector<Watchpoint> watchpoint_list;
    std::bitset<65536> breakpoint_addresses;
    int next_id = 1;
    std::optional<Stop> watch_hit;  // in the instruction running now
    std::optional<CpuBus::TapeOperation> tape_done;

    SessionBus bus;
    TraceRing ring;
    TraceEntry pending;
    std::string scratch;  // for the length of the pending instruction
    uint64_t instructions = 0;
    uint64_t instructions_at_resume = 0;
    uint64_t cycles_seen = 0;
    uint64_t grant_base = 0;
    uint64_t cycles_at_stop = 0;
    uint64_t cycles_of_last_run = 0;
    uint32_t interrupts_seen = 0;
};

}  // namespace debugger
