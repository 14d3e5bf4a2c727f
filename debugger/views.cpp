#include "debugger/views.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "bus/memory.h"
#include "chips/i8253.h"
#include "chips/i8255.h"
#include "cpu/z80.h"
#include "debugger/disassembler.h"

namespace debugger {

namespace {

constexpr int bytes_per_line = 16;

void append_bytes(std::string& text, std::span<const uint8_t> bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0) text += ' ';
        append_hex_digits(text, bytes[i], 2);
    }
}

const char* tape_operation_name(CpuBus::TapeOperation operation) {
    switch (operation) {
        case CpuBus::TapeOperation::read_header: return "read header";
        case CpuBus::TapeOperation::read_data: return "read data";
        case CpuBus::TapeOperation::write_header: return "write header";
        case CpuBus::TapeOperation::write_data: return "write data";
        case CpuBus::TapeOperation::verify: return "verify";
    }
    return "";
}

std::string access_text(const Stop& stop, const Symbols* symbols) {
    std::string text;
    switch (stop.access) {
        case Access::memory_read: text = "read of "; break;
        case Access::memory_write: text = "write of "; break;
        case Access::port_in: text = "IN of "; break;
        case Access::port_out: text = "OUT of "; break;
    }
    append_hex_digits(text, stop.value, 2);
    const bool port = stop.access == Access::port_in || stop.access == Access::port_out;
    const bool read = stop.access == Access::memory_read || stop.access == Access::port_in;
    text += read ? " from " : " to ";
    if (port) {
        text += "port ";
        append_hex_digits(text, stop.address, 2);
    } else {
        append_hex_digits(text, stop.address, 4);
    }
    text += " by the instruction at " + location_text(stop.instruction, symbols);
    return text;
}

std::string range_text(const Watchpoint& watch) {
    const int digits = watch.space == Watchpoint::Space::port ? 2 : 4;
    std::string text;
    append_hex_digits(text, watch.first, digits);
    if (watch.last != watch.first) {
        text += '-';
        append_hex_digits(text, watch.last, digits);
    }
    return text;
}

}  // namespace

void append_hex_digits(std::string& text, uint32_t value, int digits) {
    static constexpr char hex_digits[] = "0123456789ABCDEF";
    char written[8];
    for (int i = 0; i < digits; ++i) written[i] = hex_digits[value >> (4 * (digits - 1 - i)) & 0xF];
    text.append(written, static_cast<size_t>(digits));
}

std::vector<std::string> register_lines(const Z80& cpu) {
    char first[96];
    std::snprintf(first, sizeof first, "PC=%04X SP=%04X AF=%04X BC=%04X DE=%04X HL=%04X IX=%04X IY=%04X", cpu.next_instruction(), cpu.sp,
                  cpu.af(), cpu.bc(), cpu.de(), cpu.hl(), cpu.ix(), cpu.iy());
    char second[112];
    std::snprintf(second, sizeof second, "AF'=%04X BC'=%04X DE'=%04X HL'=%04X I=%02X R=%02X IM %d IFF1=%d IFF2=%d%s",
                  cpu.af_alt, cpu.bc_alt, cpu.de_alt, cpu.hl_alt, cpu.i, cpu.refresh(), cpu.interrupt_mode, cpu.iff1,
                  cpu.iff2, cpu.halted ? " HALT" : "");
    return {first, second, "flags " + flags_text(cpu.reg(Z80::REG_F))};
}

std::string flags_text(uint8_t f) {
    static constexpr char letters[] = "SZYHXPNC";
    std::string text;
    for (int bit = 7; bit >= 0; --bit) text += (f >> bit & 1) ? letters[7 - bit] : '.';
    return text;
}

std::string location_text(uint16_t address, const Symbols* symbols) {
    std::string text;
    append_hex_digits(text, address, 4);
    if (symbols) {
        if (const auto location = symbols->label_at_or_below(address)) {
            text += ' ';
            text.append(location->name);
            if (location->offset != 0) {
                text += "+0x";
                append_hex_digits(text, location->offset, location->offset > 0xFF ? 4 : 2);
            }
        }
    }
    return text;
}

void append_trace_line(std::string& text, const TraceEntry& entry, const Symbols* symbols) {
    thread_local std::string instruction;
    const uint8_t length = disassemble_into(instruction, std::span<const uint8_t>(entry.bytes), entry.pc, symbols);
    const size_t start = text.size();
    append_hex_digits(text, entry.pc, 4);
    text += "  ";
    append_bytes(text, std::span<const uint8_t>(entry.bytes.data(), length));
    text.append(start + 6 + 13 - text.size(), ' ');
    text += instruction;
    if (instruction.size() < 22) text.append(22 - instruction.size(), ' ');
    // By hand rather than by printf, which would be most of a trace's time.
    const std::pair<const char*, uint16_t> pairs[] = {{" AF=", entry.af}, {" BC=", entry.bc}, {" DE=", entry.de},
                                                      {" HL=", entry.hl}, {" IX=", entry.ix}, {" IY=", entry.iy},
                                                      {" SP=", entry.sp}};
    for (const auto& [name, value] : pairs) {
        text += name;
        append_hex_digits(text, value, 4);
    }
    char number[24];
    text += "  T=";
    text.append(number, std::to_chars(number, number + sizeof number, entry.cycle).ptr);
    text += " +";
    text.append(number, std::to_chars(number, number + sizeof number, entry.t_states).ptr);
    const auto location = symbols ? symbols->label_at_or_below(entry.pc) : std::nullopt;
    if (location || entry.after_interrupt || entry.tape_operation) text += "  ;";
    if (location) {
        text += ' ';
        text.append(location->name);
        if (location->offset != 0) {
            text += "+0x";
            append_hex_digits(text, location->offset, location->offset > 0xFF ? 4 : 2);
        }
    }
    if (entry.after_interrupt) text += " after an interrupt";
    if (entry.tape_operation) text += " the data recorder ran here";
    text += '\n';
}

std::vector<DisassemblyLine> disassemble_lines(const MEMORY& memory, uint16_t address, int count, const Symbols* symbols) {
    std::vector<DisassemblyLine> lines;
    const auto read = [&memory](uint16_t at) { return memory.peek(at); };
    for (int i = 0; i < count; ++i) {
        DisassemblyLine line;
        line.address = address;
        line.length = disassemble_into(line.text, read, address, symbols);
        for (uint8_t b = 0; b < line.length; ++b) {
            if (b > 0) line.bytes += ' ';
            append_hex_digits(line.bytes, memory.peek(static_cast<uint16_t>(address + b)), 2);
        }
        if (symbols) {
            const auto location = symbols->label_at_or_below(address);
            if (location && location->offset == 0) line.label = std::string(location->name);
        }
        address = static_cast<uint16_t>(address + line.length);
        lines.push_back(std::move(line));
    }
    return lines;
}

// From the farthest start that walks onto the address, the walk's last `before` instructions.
uint16_t disassembly_start(const MEMORY& memory, uint16_t address, int before) {
    std::string scratch;
    const auto read = [&memory](uint16_t at) { return memory.peek(at); };
    for (int back = before * longest_instruction; back > 0; --back) {
        const auto start = static_cast<uint16_t>(address - back);
        std::vector<uint16_t> starts;
        uint16_t at = start;
        while (static_cast<uint16_t>(at - start) < back) {
            starts.push_back(at);
            at = static_cast<uint16_t>(at + disassemble_into(scratch, read, at));
        }
        if (at != address) continue;
        return starts.size() > static_cast<size_t>(before) ? starts[starts.size() - static_cast<size_t>(before)] : start;
    }
    return address;
}

std::vector<std::string> memory_lines(const MEMORY& memory, uint16_t address, uint32_t length) {
    std::vector<std::string> lines;
    for (uint32_t offset = 0; offset < length; offset += bytes_per_line) {
        const auto line_start = static_cast<uint16_t>(address + offset);
        const uint32_t count = std::min<uint32_t>(bytes_per_line, length - offset);
        std::string line;
        append_hex_digits(line, line_start, 4);
        line += "  ";
        std::string characters;
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t value = memory.peek(static_cast<uint16_t>(line_start + i));
            if (i > 0) line += ' ';
            append_hex_digits(line, value, 2);
            characters += value >= 0x20 && value < 0x7F ? static_cast<char>(value) : '.';
        }
        line.append(3 * (bytes_per_line - count) + 2, ' ');
        lines.push_back(line + characters);
    }
    return lines;
}

std::vector<std::string> stack_lines(const MEMORY& memory, uint16_t sp, int words, const Symbols* symbols) {
    std::vector<std::string> lines;
    for (int i = 0; i < words; ++i) {
        const auto at = static_cast<uint16_t>(sp + 2 * i);
        const auto word = static_cast<uint16_t>(memory.peek(at) | memory.peek(static_cast<uint16_t>(at + 1)) << 8);
        std::string line;
        append_hex_digits(line, at, 4);
        lines.push_back(line + "  " + location_text(word, symbols));
    }
    return lines;
}

std::vector<std::string> chip_lines(const I8253& timer, const I8255& ppi) {
    std::vector<std::string> lines;
    const I8253Counter::View counter = timer.counter0_view();
    static constexpr const char* orders[4] = {"", "low byte", "high byte", "low+high"};
    char text[128];
    char count[16] = "none";
    if (counter.loaded) std::snprintf(count, sizeof count, "%04X", counter.count_register);
    std::snprintf(text, sizeof text, "8253 #0  mode %d %s %s  count %s  now %04X  gate %d  out %d", counter.mode,
                  counter.bcd ? "BCD" : "binary", orders[counter.access_order & 3], count, counter.count, counter.gate,
                  counter.output);
    lines.emplace_back(text);
    if (counter.latched) {
        std::snprintf(text, sizeof text, "8253 #0  latched %04X", counter.latched_count);
        lines.emplace_back(text);
    }
    for (uint32_t number = 1; number <= 2; ++number) {
        std::snprintf(text, sizeof text, "8253 #%u  reload %04X  now %04X  (%s)", number,
                      number == 1 ? timer.reload1 : timer.reload2, timer.cascade_count(number),
                      number == 1 ? "scan lines" : "counter 1's ends");
        lines.emplace_back(text);
    }
    const auto direction = [&ppi](int port, uint8_t mask) { return (ppi.input_mask[port] & mask) ? "in" : "out"; };
    std::snprintf(text, sizeof text, "8255  A %02X %s  B %02X %s  C %02X (high %s, low %s)  modes %d/%d",
                  ppi.port_value(0), direction(0, 0xFF), ppi.port_value(1), direction(1, 0xFF), ppi.port_value(2),
                  direction(2, 0xF0), direction(2, 0x0F), ppi.group_mode[0], ppi.group_mode[1]);
    lines.emplace_back(text);
    return lines;
}

std::vector<std::string> point_lines(const Debugger& debugger, const Symbols* symbols) {
    std::vector<std::string> lines;
    for (const Breakpoint& breakpoint : debugger.breakpoints()) {
        std::string line = std::to_string(breakpoint.id) + "  break " + location_text(breakpoint.address, symbols);
        if (breakpoint.condition) line += " if " + breakpoint.condition->text;
        if (breakpoint.stop_from_hit > 1) line += " from hit " + std::to_string(breakpoint.stop_from_hit);
        lines.push_back(line + ", hits " + std::to_string(breakpoint.hits));
    }
    for (const Watchpoint& watch : debugger.watchpoints()) {
        const bool port = watch.space == Watchpoint::Space::port;
        const char* kinds = watch.reads && watch.writes ? (port ? "in/out" : "read/write")
                            : watch.reads              ? (port ? "in" : "read")
                                                       : (port ? "out" : "write");
        lines.push_back(std::to_string(watch.id) + "  watch " + (port ? "port " : "") + kinds + " " + range_text(watch) +
                        ", hits " + std::to_string(watch.hits));
    }
    return lines;
}

std::string stop_text(const Debugger& debugger, const Symbols* symbols) {
    const Stop& stop = debugger.last_stop();
    const std::string at = location_text(debugger.cpu.next_instruction(), symbols);
    std::string text;
    switch (stop.reason) {
        case StopReason::none: text = "running"; return text;
        case StopReason::pause: text = "paused at " + at; break;
        case StopReason::breakpoint: {
            text = "breakpoint " + std::to_string(stop.id) + " at " + at;
            for (const Breakpoint& breakpoint : debugger.breakpoints()) {
                if (breakpoint.id == stop.id) text += " (hit " + std::to_string(breakpoint.hits) + ")";
            }
            break;
        }
        case StopReason::watchpoint:
            text = "watchpoint " + std::to_string(stop.id) + ": " + access_text(stop, symbols) + "; now at " + at;
            break;
        case StopReason::step: text = "stepped to " + at; break;
        case StopReason::run_to: text = "reached " + at; break;
        case StopReason::interrupt: text = "interrupt accepted, at " + at; break;
        case StopReason::frame: text = "a frame begins, at " + at; break;
        case StopReason::tape: text = std::string("tape operation (") + tape_operation_name(stop.tape) + "), at " + at; break;
    }
    return text + ", " + std::to_string(debugger.cycles_since_last_stop()) + " T-states since the last stop";
}

}  // namespace debugger
