#include "host/runner/trace_file.h"

#include <cerrno>
#include <cstring>

#include "debugger/expressions.h"
#include "debugger/views.h"
#include "host/headless_machine.h"
#include "host/runner/number_text.h"

namespace runner {

TraceStart parse_trace_start(const std::string& text, const debugger::Symbols& symbols, std::string& error) {
    TraceStart start;
    if (text.starts_with("frame:")) {
        const std::optional<uint64_t> frame = parse_decimal(std::string_view(text).substr(6));
        if (!frame || *frame > INT64_MAX) {
            error = "--trace-from frame:N wants a frame number, got '" + text + "'";
            return start;
        }
        start.kind = TraceStart::Kind::frame;
        start.frame = static_cast<int64_t>(*frame);
        return start;
    }
    const std::optional<uint16_t> address = debugger::parse_value(text, &symbols);
    if (!address) {
        error = "--trace-from wants frame:N or an address (hex, or a symbol's name), got '" + text + "'";
        return start;
    }
    start.kind = TraceStart::Kind::address;
    start.address = *address;
    return start;
}

TraceFile::TraceFile(std::FILE* out, std::string file_path, const debugger::Symbols& names, const HeadlessMachine& machine,
                     TraceStart from, uint64_t count)
    : file(out), path(std::move(file_path)), symbols(names), driver(machine), start(from), limit(count) {}

TraceFile::~TraceFile() {
    if (file) std::fclose(file);
}

void TraceFile::instruction_run(const debugger::TraceEntry& entry) {
    if (!started) {
        started = start.kind == TraceStart::Kind::at_once ||
                  (start.kind == TraceStart::Kind::frame && driver.frames_run() >= start.frame) ||
                  (start.kind == TraceStart::Kind::address && entry.pc == start.address);
        if (!started) return;
    }
    if (failed || !file || (limit != 0 && written == limit)) return;
    ++written;
    line.clear();
    debugger::append_trace_line(line, entry, &symbols);
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size()) failed = true;
}

std::string TraceFile::finish() {
    if (!file) return {};
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (failed || !closed) return "cannot write the trace " + path + ": " + std::strerror(errno);
    return {};
}

}  // namespace runner
