// The trace of --trace: one line per instruction run, from the start asked for (a frame or an
// address) and for the number of instructions asked for, written as the machine runs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "debugger/debugger.h"
#include "debugger/symbols.h"

class HeadlessMachine;

namespace runner {

struct TraceStart {
    enum class Kind : uint8_t { at_once, frame, address } kind = Kind::at_once;
    int64_t frame = 0;
    uint16_t address = 0;
};

// "frame:N" or an address (hex or a symbol's name); an error in `error` otherwise.
TraceStart parse_trace_start(const std::string& text, const debugger::Symbols& symbols, std::string& error);

class TraceFile final : public debugger::TraceSink {
public:
    // Writes to `file`, which it closes; `count` 0 for no end.
    TraceFile(std::FILE* file, std::string path, const debugger::Symbols& symbols, const HeadlessMachine& driver,
              TraceStart start, uint64_t count);
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    void instruction_run(const debugger::TraceEntry& entry) override;
    // Closes the file: "" when every line reached it, else the message.
    std::string finish();

private:
    std::FILE* file;
    std::string path;
    const debugger::Symbols& symbols;
    const HeadlessMachine& driver;
    TraceStart start;
    uint64_t limit;
    uint64_t written = 0;
    bool started = false;
    bool failed = false;
    std::string line;
};

}  // namespace runner
