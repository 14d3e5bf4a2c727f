// The debugger in a run of pellanvortix-run: the symbols, breakpoints and trace of the command
// line, a debugging session while any of them (or --debug) is given, and what happens when it
// stops the machine: the command line of --debug on standard input, or, without it, a report
// of the break (registers, location, the last instructions) and the run's end.
#pragma once

#include <memory>
#include <string>

#include "debugger/commands.h"
#include "debugger/symbols.h"
#include "host/runner/runner_options.h"
#include "host/runner/trace_file.h"

class HeadlessMachine;

namespace runner {

class RunnerDebugger {
public:
    RunnerDebugger(const Options& options, HeadlessMachine& driver);
    ~RunnerDebugger();
    RunnerDebugger(const RunnerDebugger&) = delete;
    RunnerDebugger& operator=(const RunnerDebugger&) = delete;

    // Reads the symbol files, sets the breakpoints, opens the trace and starts the session
    // (with --debug, stopped before the first instruction). Answers an error message, or "".
    std::string prepare();

    bool stopped() const;
    // The machine stands at a stop: --debug's commands until one lets it run on (true) or the
    // input ends or says quit (false); without --debug, the report of the break (false).
    bool after_stop();
    // The run ended at a break, without --debug.
    bool broke() const { return break_reported; }
    // The frames are done: said on --debug's output, and the trace closed. Answers a message
    // if the trace could not be written, or "".
    std::string run_ended();

private:
    std::string where() const;
    void report_break();
    bool command_line();

    const Options& options;
    HeadlessMachine& driver;
    debugger::Symbols symbols;
    std::unique_ptr<debugger::Commands> commands;
    std::unique_ptr<TraceFile> trace;
    bool session = false;
    bool break_reported = false;
};

}  // namespace runner
