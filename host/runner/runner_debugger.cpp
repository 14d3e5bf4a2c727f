#include "host/runner/runner_debugger.h"

#include <unistd.h>

#include <cstdio>

#include "debugger/monitor_symbols.h"
#include "debugger/symbol_files.h"
#include "debugger/views.h"
#include "host/headless_machine.h"

namespace runner {

namespace {

constexpr size_t instructions_reported = 16;

// A line without its end; false at the end of the input. Standard C input rather than the
// streams, whose start-up every run would pay for.
bool read_line(std::FILE* in, std::string& line) {
    line.clear();
    char chunk[256];
    while (std::fgets(chunk, sizeof chunk, in)) {
        line += chunk;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
    }
    return !line.empty();
}

}  // namespace

RunnerDebugger::RunnerDebugger(const Options& run_options, HeadlessMachine& machine_driver)
    : options(run_options), driver(machine_driver) {}

RunnerDebugger::~RunnerDebugger() {
    if (session) driver.machine.debug().sink = nullptr;
}

// The files named are read even for a run without a session, so that a bad one is said; the
// monitor's labels, which take a look at the whole ROM, only for a session.
std::string RunnerDebugger::prepare() {
    for (const std::string& file : options.symbol_files) {
        std::string error = debugger::load_symbol_file(file, symbols);
        if (!error.empty()) return error;
    }
    session = !options.breakpoints.empty() || options.trace || options.debug;
    if (!session) return {};
    symbols.add_all(debugger::monitor_symbols(driver.machine.memory->rom_image));

    debugger::Debugger& debug = driver.machine.debug();
    commands = std::make_unique<debugger::Commands>(debug, &symbols);
    for (const std::string& breakpoint : options.breakpoints) {
        std::string error = commands->add_breakpoint(breakpoint);
        if (!error.empty()) return "--break " + breakpoint + ": " + error;
    }
    if (options.trace) {
        std::string error;
        const TraceStart start = options.trace_from ? parse_trace_start(*options.trace_from, symbols, error) : TraceStart{};
        if (!error.empty()) return error;
        std::FILE* file = std::fopen(options.trace->c_str(), "w");
        if (!file) return "cannot write " + *options.trace;
        trace = std::make_unique<TraceFile>(file, *options.trace, symbols, driver, start, options.trace_count);
        debug.sink = trace.get();
    }
    debug.start_session();
    if (options.debug) debug.pause();
    return {};
}

bool RunnerDebugger::stopped() const { return session && driver.machine.debug().stopped(); }

bool RunnerDebugger::after_stop() {
    if (options.debug) return command_line();
    report_break();
    return false;
}

// The frame counts from 0, as --trace-from counts it.
std::string RunnerDebugger::where() const {
    const Machine& machine = driver.machine;
    const std::string frame = std::to_string(driver.frames_run());
    if (!machine.schedule->frame_open()) return "before frame " + frame;
    return "in frame " + frame + ", scan line " + std::to_string(machine.schedule->current_line());
}

void RunnerDebugger::report_break() {
    break_reported = true;
    debugger::Debugger& debug = driver.machine.debug();
    std::string text = "stopped " + where() + ": " + commands->stop_report();
    for (const std::string& line : debugger::register_lines(debug.cpu)) text += line + '\n';
    const debugger::TraceRing& ring = debug.trace();
    const size_t shown = std::min(instructions_reported, ring.size());
    text += "the last " + std::to_string(shown) + " instructions:\n";
    for (size_t i = ring.size() - shown; i < ring.size(); ++i) debugger::append_trace_line(text, ring[i], &symbols);
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// A prompt only for someone typing; a script's output stays free of them.
bool RunnerDebugger::command_line() {
    std::printf("stopped %s: %s", where().c_str(), commands->stop_report().c_str());
    const bool typed = isatty(STDIN_FILENO);
    for (std::string line;;) {
        if (typed) std::fputs("(debug) ", stdout);
        std::fflush(stdout);
        if (!read_line(stdin, line)) return false;
        const debugger::Commands::Reply reply = commands->execute(line);
        std::fputs(reply.text.c_str(), stdout);
        if (reply.next == debugger::Commands::Next::quit) return false;
        if (reply.next == debugger::Commands::Next::run) return true;
    }
}

std::string RunnerDebugger::run_ended() {
    if (options.debug && !stopped()) {
        std::printf("the run ends: %lld frames\n", static_cast<long long>(driver.frames_run()));
        std::fflush(stdout);
    }
    if (!trace) return {};
    driver.machine.debug().sink = nullptr;
    return trace->finish();
}

}  // namespace runner
