// The command line of pellanvortix-run: what to run, what to feed the machine and what to
// write out at the end.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

// A WAV file's data chunk is limited to 4 GB; at the slower clock a frame is 16.8 ms, so this
// many frames of 16-bit samples at 48 kHz stay well inside it.
constexpr int64_t max_audio_frames = 2'600'000;

struct DumpRequest {
    uint32_t address = 0;
    uint32_t length = 0;
    std::string file;  // empty: printed as hex on standard output
};

struct Options {
    std::optional<std::string> program_directory;
    int64_t frames = 300;
    std::optional<std::string> typed_text;
    std::optional<std::string> pasted_text;
    int64_t type_at = 60;
    std::optional<std::string> keys_file;
    std::optional<std::string> load_tape;
    std::optional<std::string> save_tape;
    std::optional<std::string> load_state;
    std::optional<std::string> save_state;
    std::optional<std::string> screenshot;
    bool print_text = false;
    std::vector<DumpRequest> dumps;
    std::optional<std::string> audio;
    bool realtime = false;
    bool report = false;
    // The debugger (host/runner/runner_debugger.h).
    std::vector<std::string> breakpoints;  // as the break command takes them
    std::vector<std::string> symbol_files;
    std::optional<std::string> trace;
    std::optional<std::string> trace_from;  // "frame:N" or an address
    uint64_t trace_count = 0;               // 0: every instruction
    bool debug = false;
    bool help = false;
    bool version = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is good
};

ParsedOptions parse_options(const std::vector<std::string>& arguments);

// The --help text.
std::string usage();

}  // namespace runner
