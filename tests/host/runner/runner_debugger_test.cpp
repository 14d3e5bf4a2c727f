// The runner's debugger as a user drives it: programs of ours as the monitor ROM (the assembly
// program tests/debugger/programs/debuggee.asm with its label file, and an SDCC program), its
// breakpoints, watchpoints, stepping and breaks through --break and --debug's commands, the
// trace of --trace, and what a bad debugging command line gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"

namespace {

const std::string debuggee = DEBUGGER_PROGRAM_DIR "debuggee";

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

class RunnerDebuggerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(directory.path.empty()); }

    // The runner on `program` as the monitor ROM, with `symbols` (if any) and with `script` as
    // standard input.
    ProgramRun run(const std::string& program, const std::string& symbols, std::vector<std::string> arguments,
                   const std::string& script = "") {
        std::filesystem::copy_file(program, directory.path / "IPL.ROM",
                                   std::filesystem::copy_options::overwrite_existing);
        if (!symbols.empty()) arguments.insert(arguments.begin(), {"--symbols", symbols});
        arguments.insert(arguments.begin(), {"--dir", directory.path.string()});
        directory.write("script.txt", script);
        return run_program(RUNNER_PATH, arguments, directory.file("stdout.txt"), directory.file("stderr.txt"),
                           directory.file("script.txt"));
    }

    TemporaryDirectory directory;
};

// --- a table of cases: what the output says, in order ------------------------------------------

struct DebuggerCase {
    const char* name;
    std::vector<std::string> arguments;
    std::string script;  // --debug's commands
    int exit_code;
    std::vector<std::string> said;  // each found in the output after the one before
};

void PrintTo(const DebuggerCase& c, std::ostream* os) { *os << c.name; }

class RunnerDebuggerCases : public RunnerDebuggerTest, public ::testing::WithParamInterface<DebuggerCase> {};

TEST_P(RunnerDebuggerCases, SayWhereTheyStopped) {
    const DebuggerCase& c = GetParam();
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--frames", "5"});
    if (!c.script.empty()) arguments.push_back("--debug");
    const ProgramRun outcome = run(debuggee + ".bin", debuggee + ".labels", arguments, c.script);
    EXPECT_EQ(outcome.exit_code, c.exit_code) << outcome.err;
    size_t from = 0;
    for (const std::string& text : c.said) {
        const size_t found = outcome.out.find(text, from);
        ASSERT_NE(found, std::string::npos) << "'" << text << "' in:\n" << outcome.out.substr(from);
        from = found + text.size();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Debugger, RunnerDebuggerCases,
    ::testing::Values(
        DebuggerCase{"BreakpointInALoopFromItsThirdHit",
                     {"--break", "count_loop hit 3"},
                     "",
                     3,
                     {"stopped in frame 0, scan line 0: breakpoint 1 at 0050 count_loop (hit 3)",
                      "=> 0050 count_loop  78  ld a, b", "PC=0050 SP=9000 AF=0444 BC=0300", "the last 13 instructions:",
                      "0054  10 FA        djnz count_loop"}},
        DebuggerCase{"BreakpointWithAConditionOnARegister",
                     {"--break", "count_loop if B == 2"},
                     "",
                     3,
                     {"breakpoint 1 at 0050 count_loop (hit 1)", "BC=0200"}},
        DebuggerCase{"BreakpointWithAConditionOnAMemoryByte",
                     {"--break", "count_loop if (COUNTER) == 4"},
                     "",
                     3,
                     {"breakpoint 1 at 0050 count_loop (hit 1)", "BC=0300"}},
        DebuggerCase{"WriteWatchOnVideoRamStopsAfterTheWritingInstruction",
                     {},
                     "watch write D000-D7FF\ncontinue\nquit\n",
                     0,
                     {"stopped before frame 0: paused at 0000", "1  watch write D000-D7FF, hits 0",
                      "watchpoint 1: write of 41 to D000 by the instruction at 0062 after_middle+0x03; now at 0064 "
                      "after_video_write"}},
        DebuggerCase{"StepOverACallWhoseRoutineReturnsByAJump",
                     {},
                     "until after_outer\nnext\nquit\n",
                     0,
                     {"reached 0059 after_outer", "=> 0059 after_outer  CD 9B 00  call returns_by_jump",
                      "stepped to 005C after_jump_return"}},
        DebuggerCase{"StepOverACallWhoseRoutineDropsItsCallersReturn",
                     {},
                     "until middle\nnext\nregs\nquit\n",
                     0,
                     {"reached 009D middle", "stepped to 005F after_middle", "SP=9000"}},
        DebuggerCase{"StepOutOfANestedCall",
                     {"--break", "inner"},
                     "continue\nfinish\nfinish\nquit\n",
                     0,
                     {"breakpoint 1 at 0098 inner (hit 1)", "stepped to 0096 after_inner", "stepped to 0059 after_outer"}},
        DebuggerCase{"BreakAtTheNextInterrupt",
                     {},
                     "break interrupt\ncontinue\nstack 1\nquit\n",
                     0,
                     {"stops at the next interrupt", "interrupt accepted, at 0038 interrupt", "8FFE  0090 idle+0x01"}},
        DebuggerCase{"StepsAndTheRegistersSet",
                     {},
                     "step 3\nset hl 1234\nset a=5\nregs\nwrite 8000 12 34\nmem 8000 2\nwrite 0 1\nbogus\nquit\n",
                     0,
                     {"stepped to 0048 start+0x04", "HL=1234", "AF=0500", "8000  12 34",
                      "nothing can be written at 0000: the ROM or the I/O area is there", "no command 'bogus'"}},
        DebuggerCase{"TheRunEndsWhenItsFramesAreDone", {}, "continue\n", 0, {"the run ends: 5 frames"}},
        DebuggerCase{"TheEndOfTheScriptEndsTheRun", {"--break", "inner"}, "list\n", 0,
                     {"1  break 0098 inner, hits 0"}}),
    CaseName());

// --- the trace ------------------------------------------------------------------------------

// The instructions from the reset to the HALT at idle, counted from the program's text.
constexpr size_t instructions_before_idle = 57;

TEST_F(RunnerDebuggerTest, TheTraceHasALineForEveryInstructionWithItsTStates) {
    const ProgramRun outcome = run(debuggee + ".bin", debuggee + ".labels", {"--trace", directory.file("trace.txt"), "--break", "idle"});
    ASSERT_EQ(outcome.exit_code, 3) << outcome.err;
    const std::vector<std::string> trace = lines_of(read_text(directory.file("trace.txt")));
    ASSERT_EQ(trace.size(), instructions_before_idle);
    EXPECT_EQ(trace.front().substr(0, 27), "0000  C3 44 00     jp start");
    EXPECT_EQ(trace.back().substr(0, 21), "008E  FB           ei");
    uint64_t expected_t = 0;
    for (const std::string& line : trace) {
        const size_t t = line.find("T=");
        ASSERT_NE(t, std::string::npos) << line;
        EXPECT_EQ(std::stoull(line.substr(t + 2)), expected_t) << line;
        expected_t += std::stoull(line.substr(line.find('+', t) + 1));
    }
    EXPECT_NE(outcome.out.find(", " + std::to_string(expected_t) + " T-states since the last stop"), std::string::npos)
        << outcome.out;
}

TEST_F(RunnerDebuggerTest, TheTraceStartsAtAnAddressAndEndsAfterItsCount) {
    const ProgramRun outcome = run(debuggee + ".bin", debuggee + ".labels",
                                   {"--trace", directory.file("trace.txt"), "--trace-from", "count_loop", "--trace-count",
                                    "6", "--frames", "2"});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    std::vector<std::string> addresses;
    for (const std::string& line : lines_of(read_text(directory.file("trace.txt")))) addresses.push_back(line.substr(0, 4));
    EXPECT_EQ(addresses, (std::vector<std::string>{"0050", "0051", "0054", "0050", "0051", "0054"}));
}

TEST_F(RunnerDebuggerTest, TheTraceStartsAtAFrame) {
    const ProgramRun outcome = run(debuggee + ".bin", debuggee + ".labels",
                                   {"--trace", directory.file("trace.txt"), "--trace-from", "frame:2", "--trace-count",
                                    "3", "--frames", "3"});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    const std::vector<std::string> trace = lines_of(read_text(directory.file("trace.txt")));
    ASSERT_EQ(trace.size(), 3u);
    const uint64_t first_t = std::stoull(trace[0].substr(trace[0].find("T=") + 2));
    constexpr uint64_t t_states_per_frame = 262 * 228;
    EXPECT_GE(first_t, 2 * t_states_per_frame);
    EXPECT_LT(first_t, 2 * t_states_per_frame + 100);
}

TEST_F(RunnerDebuggerTest, AnSdccProgramsSymbolsAppearInTheTrace) {
#ifndef SDCC_PROGRAM
    GTEST_SKIP() << "sdcc is not installed (scripts/install-deps.sh)";
#else
    const std::string program = SDCC_PROGRAM;
    const ProgramRun outcome =
        run(program + ".bin", program + ".map", {"--trace", directory.file("trace.txt"), "--break", "finished", "--dump", "8000:1"});
    ASSERT_EQ(outcome.exit_code, 3) << outcome.err;
    const std::string trace = read_text(directory.file("trace.txt"));
    size_t calls = 0;
    for (size_t at = 0; (at = trace.find("call _add_square", at)) != std::string::npos; ++at) ++calls;
    EXPECT_EQ(calls, 3u) << trace;
    EXPECT_NE(trace.find("; _add_square\n"), std::string::npos);
    EXPECT_NE(trace.find("; _main+0x"), std::string::npos);
    EXPECT_NE(trace.find("call _main"), std::string::npos);
    EXPECT_NE(outcome.out.find("breakpoint 1 at 000A finished"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("\n72\n"), std::string::npos) << outcome.out;  // the total, 114
#endif
}

// The built-in monitor's L, typed: the tape routine it calls is the operation the break waits
// for, and the monitor's own labels name it.
TEST_F(RunnerDebuggerTest, ABreakOnTheNextTapeOperationStopsAtTheMonitorsRead) {
    std::vector<uint8_t> tape(128, 0);
    tape[0] = 0x01;  // a machine-code program, "DATA", one byte (RET) at 3000, run from there
    const std::string name = "DATA";
    std::copy(name.begin(), name.end(), tape.begin() + 1);
    tape[1 + name.size()] = 0x0D;
    tape[18] = 1;
    tape[21] = 0x30;
    tape[23] = 0x30;
    tape.push_back(0xC9);
    directory.write("tape.mzt", tape);
    const ProgramRun outcome = run(BUILTIN_IPL, "",
                                   {"--frames", "300", "--type", "L\\n", "--load", directory.file("tape.mzt"), "--debug"},
                                   "break tape\ncontinue\ntrace 1\nquit\n");
    ASSERT_EQ(outcome.exit_code, 0) << outcome.err;
    EXPECT_NE(outcome.out.find("stops at the next tape operation\nstopped in frame "), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find(": tape operation (read header), at "), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("; read_header the data recorder ran here\n"), std::string::npos) << outcome.out;
}

// --- a bad debugging command line -----------------------------------------------------------

struct BadDebugLine {
    const char* name;
    std::vector<std::string> arguments;
    std::string error;
};

void PrintTo(const BadDebugLine& c, std::ostream* os) { *os << c.name; }

class RunnerBadDebugLine : public RunnerDebuggerTest, public ::testing::WithParamInterface<BadDebugLine> {};

TEST_P(RunnerBadDebugLine, IsRefusedBeforeAnythingRuns) {
    std::vector<std::string> arguments = GetParam().arguments;
    for (std::string& argument : arguments) {
        if (argument.starts_with("DIR/")) argument = directory.file(argument.substr(4));
    }
    std::string error = GetParam().error;
    if (error.starts_with("DIR/")) error = directory.file(error.substr(4));
    const ProgramRun outcome = run(debuggee + ".bin", debuggee + ".labels", arguments);
    EXPECT_EQ(outcome.exit_code, 2);
    EXPECT_EQ(outcome.err, "pellanvortix-run: " + error + "\n");
    EXPECT_FALSE(directory.exists("ss.txt"));
    EXPECT_FALSE(directory.exists("trace.txt"));
}

INSTANTIATE_TEST_SUITE_P(
    Debugger, RunnerBadDebugLine,
    ::testing::Values(
        BadDebugLine{"UnknownSymbol", {"--break", "nowhere"}, "--break nowhere: no address 'nowhere'"},
        BadDebugLine{"BadCondition", {"--break", "inner if Q == 1"},
                     "--break inner if Q == 1: 'Q' is no register (A, HL, SP, ...) nor (ADDRESS)"},
        BadDebugLine{"ByteTooLarge", {"--break", "inner if A == 100"}, "--break inner if A == 100: '100' does not fit in a byte"},
        BadDebugLine{"MissingSymbolFile", {"--symbols", "DIR/none.txt"}, "DIR/none.txt: No such file or directory"},
        BadDebugLine{"TraceFromWithoutTrace", {"--trace-from", "idle"}, "--trace-from and --trace-count go with --trace FILE"},
        BadDebugLine{"TraceFromNowhere", {"--trace", "DIR/trace.txt", "--trace-from", "frame:x"},
                     "--trace-from frame:N wants a frame number, got 'frame:x'"}),
    CaseName());

}  // namespace
