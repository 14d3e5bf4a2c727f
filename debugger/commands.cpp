#include "debugger/commands.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "bus/memory.h"
#include "cpu/z80.h"
#include "debugger/views.h"

namespace debugger {

namespace {

constexpr uint32_t default_dump_length = 0x40;
constexpr int default_disassembly_lines = 10;
constexpr int default_trace_lines = 20;
constexpr int default_stack_words = 8;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The words of a text, as views into it.
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        const size_t start = at;
        while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        if (at > start) words.push_back(text.substr(start, at - start));
    }
    return words;
}

std::optional<uint64_t> count_of(std::string_view text) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0) return std::nullopt;
    return value;
}

std::string lines(const std::vector<std::string>& texts) {
    std::string text;
    for (const std::string& line : texts) text += line + '\n';
    return text;
}

Commands::Reply said(std::string text) { return {std::move(text) + '\n', Commands::Next::stay}; }

// A text that begins with a word: both, and what comes after.
struct Split {
    std::string_view word;
    std::string_view rest;
};
Split split_word(std::string_view text) {
    text = trimmed(text);
    size_t end = 0;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
    return {text.substr(0, end), trimmed(text.substr(end))};
}

}  // namespace

const char* Commands::help() {
    return R"(break ADDR [if CONDITION] [hit N]  stop at ADDR (when CONDITION holds; from its Nth hit on)
break interrupt | frame | tape      stop at the next interrupt, frame or tape operation
watch [read|write|access] ADDR[-END]   stop after a memory access (write when not said)
watch port [in|out|both] PORT[-END]    stop after an IN or OUT (both when not said)
delete N... | all                   remove breakpoints and watchpoints by number
list                                the breakpoints and watchpoints, with their hits
continue (c)                        run on until the next stop
step [N] (s)                        one instruction (or N)
next (n)                            over a CALL, RST, repeating block instruction or HALT
finish (f)                          out of the routine: until a return takes SP above its value now
until ADDR (u)                      run to ADDR
frame                               run to the start of the next frame
regs (r)                            the registers and flags, and the T-states since the last stop
set REG VALUE                       set a register (A ... L, I, R, AF ... IY, SP, PC, AF' ... HL')
mem [ADDR [LEN]] (m)                memory in hex (0x40 bytes; without ADDR, on from the last)
write ADDR BYTE...                  write bytes into RAM or video RAM
disasm [ADDR [N]]                   N instructions from ADDR (10, from PC)
trace [N]                           the last N instructions run (20)
stack [N]                           N words from SP up (8)
chips                               the 8253's counters and the 8255's ports
help                                this list
quit (q)                            end the run
CONDITION: REG OP VALUE or (ADDR) OP VALUE or (PAIR) OP VALUE, OP one of == != < <= > >=.
Addresses, values and lengths are hex or a symbol's name; counts are decimal.
)";
}

Commands::Reply Commands::execute(std::string_view line) {
    const Split split = split_word(line);
    if (split.word.empty()) return {};
    return run_command(split.word, split.rest);
}

Commands::Reply Commands::run_command(std::string_view command, std::string_view arguments) {
    const std::vector<std::string_view> words = words_of(arguments);
    const auto one_address = [&](std::optional<uint16_t>& address) -> std::optional<Reply> {
        if (words.size() != 1 || !(address = parse_value(words[0], symbols))) return said("give one address");
        return std::nullopt;
    };
    const auto count_argument = [&](uint64_t fallback, uint64_t& count) -> std::optional<Reply> {
        count = fallback;
        if (words.empty()) return std::nullopt;
        const std::optional<uint64_t> given = count_of(words[0]);
        if (words.size() != 1 || !given) return said("give a count, in decimal");
        count = *given;
        return std::nullopt;
    };

    if (command == "help" || command == "?") return {help(), Next::stay};
    if (command == "quit" || command == "q" || command == "exit") return {"", Next::quit};
    if (command == "break" || command == "b") {
        if (words.empty()) return {lines(point_lines(debugger, symbols)), Next::stay};
        if (words.size() == 1 && words[0] == "interrupt") {
            debugger.break_on_next_interrupt();
            return said("stops at the next interrupt");
        }
        if (words.size() == 1 && words[0] == "frame") {
            debugger.break_on_next_frame();
            return said("stops at the start of the next frame");
        }
        if (words.size() == 1 && words[0] == "tape") {
            debugger.break_on_next_tape_operation();
            return said("stops at the next tape operation");
        }
        const std::string error = add_breakpoint(arguments);
        return said(error.empty() ? point_lines(debugger, symbols).at(debugger.breakpoints().size() - 1) : error);
    }
    if (command == "watch" || command == "w") return watch(arguments);
    if (command == "delete" || command == "d") return remove(arguments);
    if (command == "list" || command == "l") {
        const std::vector<std::string> points = point_lines(debugger, symbols);
        return points.empty() ? said("no breakpoints or watchpoints") : Reply{lines(points), Next::stay};
    }
    if (command == "continue" || command == "c") {
        debugger.continue_running();
        return {"", Next::run};
    }
    if (command == "step" || command == "s") {
        uint64_t count = 1;
        if (std::optional<Reply> fault = count_argument(1, count)) return *fault;
        debugger.step_into(static_cast<uint32_t>(std::min<uint64_t>(count, UINT32_MAX)));
        return {"", Next::run};
    }
    if (command == "next" || command == "n") {
        debugger.step_over();
        return {"", Next::run};
    }
    if (command == "finish" || command == "f") {
        debugger.step_out();
        return {"", Next::run};
    }
    if (command == "until" || command == "u") {
        std::optional<uint16_t> address;
        if (std::optional<Reply> fault = one_address(address)) return *fault;
        debugger.run_to(*address);
        return {"", Next::run};
    }
    if (command == "frame") {
        debugger.break_on_next_frame();
        debugger.continue_running();
        return {"", Next::run};
    }
    if (command == "regs" || command == "r") {
        std::vector<std::string> text = register_lines(debugger.cpu);
        text.push_back(std::to_string(debugger.cycles_since_last_stop()) + " T-states since the last stop");
        return {lines(text), Next::stay};
    }
    if (command == "set") return set_register(arguments);
    if (command == "mem" || command == "m" || command == "x") return memory_dump(arguments);
    if (command == "write") return memory_write(arguments);
    if (command == "disasm" || command == "dis") return disassembly(arguments);
    if (command == "trace") return trace_history(arguments);
    if (command == "stack") {
        uint64_t count = default_stack_words;
        if (std::optional<Reply> fault = count_argument(default_stack_words, count)) return *fault;
        return {lines(stack_lines(debugger.memory, debugger.cpu.sp, static_cast<int>(std::min<uint64_t>(count, 0x8000)), symbols)),
                Next::stay};
    }
    if (command == "chips") return {lines(chip_lines(*debugger.memory.timer, debugger.ppi)), Next::stay};
    return said("no command '" + std::string(command) + "' (help lists them)");
}

std::string Commands::add_breakpoint(std::string_view arguments) {
    const Split split = split_word(arguments);
    const std::optional<uint16_t> address = parse_value(split.word, symbols);
    if (!address) return split.word.empty() ? "give an address" : "no address '" + std::string(split.word) + "'";
    std::string_view rest = split.rest;
    uint64_t from_hit = 1;
    const std::vector<std::string_view> words = words_of(rest);
    if (words.size() >= 2 && words[words.size() - 2] == "hit") {
        const std::optional<uint64_t> count = count_of(words.back());
        if (!count) return "hit wants a count from 1, in decimal";
        from_hit = *count;
        rest = trimmed(rest.substr(0, static_cast<size_t>(words[words.size() - 2].data() - rest.data())));
    }
    std::optional<Condition> condition;
    if (!rest.empty()) {
        const Split condition_split = split_word(rest);
        if (condition_split.word != "if") return "after the address: if CONDITION, hit N";
        std::string error;
        condition = parse_condition(condition_split.rest, symbols, error);
        if (!condition) return error;
    }
    debugger.add_breakpoint(*address, std::move(condition), from_hit);
    return {};
}

Commands::Reply Commands::set_register(std::string_view arguments) {
    std::string text(arguments);
    for (char& c : text) {
        if (c == '=') c = ' ';
    }
    const std::vector<std::string_view> words = words_of(text);
    if (words.size() != 2) return said("set REG VALUE");
    const std::optional<Register> reg = register_named(words[0]);
    if (!reg) return said("no register '" + std::string(words[0]) + "'");
    const std::optional<uint16_t> value = parse_value(words[1], symbols);
    if (!value || (!is_pair(*reg) && *value > 0xFF)) return said("no value for " + std::string(register_name(*reg)) + ": '" + std::string(words[1]) + "'");
    write_register(debugger.cpu, *reg, *value);
    return {lines({register_lines(debugger.cpu)[0]}), Next::stay};
}

Commands::Reply Commands::watch(std::string_view arguments) {
    std::vector<std::string_view> words = words_of(arguments);
    Watchpoint watchpoint;
    size_t next = 0;
    if (next < words.size() && words[next] == "port") {
        watchpoint.space = Watchpoint::Space::port;
        watchpoint.reads = watchpoint.writes = true;
        ++next;
        if (next < words.size() && (words[next] == "in" || words[next] == "out" || words[next] == "both")) {
            watchpoint.reads = words[next] != "out";
            watchpoint.writes = words[next] != "in";
            ++next;
        }
    } else if (next < words.size() && (words[next] == "read" || words[next] == "write" || words[next] == "access")) {
        watchpoint.reads = words[next] != "write";
        watchpoint.writes = words[next] != "read";
        ++next;
    }
    if (next + 1 != words.size()) return said("watch [read|write|access] ADDR[-END], or watch port [in|out|both] PORT[-END]");
    const std::string_view range = words[next];
    const size_t dash = range.find('-');
    const std::optional<uint16_t> first = parse_value(range.substr(0, dash), symbols);
    const std::optional<uint16_t> last = dash == std::string_view::npos ? first : parse_value(range.substr(dash + 1), symbols);
    const uint16_t limit = watchpoint.space == Watchpoint::Space::port ? 0xFF : 0xFFFF;
    if (!first || !last || *first > limit || *last > limit) return said("no range '" + std::string(range) + "'");
    watchpoint.first = *first;
    watchpoint.last = *last;
    debugger.add_watchpoint(watchpoint);
    return said(point_lines(debugger, symbols).back());
}

Commands::Reply Commands::remove(std::string_view arguments) {
    const std::vector<std::string_view> words = words_of(arguments);
    if (words.size() == 1 && words[0] == "all") {
        debugger.remove_all();
        return said("all removed");
    }
    if (words.empty()) return said("delete N... or delete all");
    std::string text;
    for (std::string_view word : words) {
        const std::optional<uint64_t> id = count_of(word);
        const bool removed = id && *id <= INT32_MAX && debugger.remove(static_cast<int>(*id));
        text += removed ? "removed " + std::string(word) + '\n' : "no breakpoint or watchpoint " + std::string(word) + '\n';
    }
    return {text, Next::stay};
}

Commands::Reply Commands::memory_dump(std::string_view arguments) {
    const std::vector<std::string_view> words = words_of(arguments);
    uint32_t length = default_dump_length;
    if (!words.empty()) {
        const std::optional<uint16_t> address = parse_value(words[0], symbols);
        if (!address || words.size() > 2) return said("mem [ADDR [LEN]]");
        next_dump = *address;
    }
    if (words.size() == 2) {
        const std::optional<uint16_t> given = parse_value(words[1], symbols);
        if (!given || *given == 0) return said("no length '" + std::string(words[1]) + "'");
        length = *given;
    }
    const std::vector<std::string> dump = memory_lines(debugger.memory, next_dump, length);
    next_dump = static_cast<uint16_t>(next_dump + length);
    return {lines(dump), Next::stay};
}

Commands::Reply Commands::memory_write(std::string_view arguments) {
    const std::vector<std::string_view> words = words_of(arguments);
    const std::optional<uint16_t> address = words.empty() ? std::nullopt : parse_value(words[0], symbols);
    if (!address || words.size() < 2) return said("write ADDR BYTE...");
    std::vector<uint8_t> bytes;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::optional<uint16_t> value = parse_value(words[i], symbols);
        if (!value || *value > 0xFF) return said("no byte '" + std::string(words[i]) + "'");
        bytes.push_back(static_cast<uint8_t>(*value));
    }
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto at = static_cast<uint16_t>(*address + i);
        if (!debugger.memory.poke(at, bytes[i])) {
            std::string where;
            append_hex_digits(where, at, 4);
            return said("nothing can be written at " + where + ": the ROM or the I/O area is there (" + std::to_string(i) +
                        " bytes written)");
        }
    }
    return {lines(memory_lines(debugger.memory, *address, static_cast<uint32_t>(bytes.size()))), Next::stay};
}

Commands::Reply Commands::disassembly(std::string_view arguments) {
    const std::vector<std::string_view> words = words_of(arguments);
    const uint16_t pc = debugger.cpu.next_instruction();
    if (pc != disassembled_at_pc) next_disassembly = pc;
    disassembled_at_pc = pc;
    int count = default_disassembly_lines;
    if (!words.empty()) {
        const std::optional<uint16_t> address = parse_value(words[0], symbols);
        if (!address || words.size() > 2) return said("disasm [ADDR [N]]");
        next_disassembly = *address;
    }
    if (words.size() == 2) {
        const std::optional<uint64_t> given = count_of(words[1]);
        if (!given) return said("give a count, in decimal");
        count = static_cast<int>(std::min<uint64_t>(*given, 0x10000));
    }
    std::string text;
    for (const DisassemblyLine& line : disassemble_lines(debugger.memory, next_disassembly, count, symbols)) {
        if (!line.label.empty()) text += line.label + ":\n";
        text += line.address == pc ? "=> " : "   ";
        append_hex_digits(text, line.address, 4);
        text += "  " + line.bytes + std::string(13 - line.bytes.size(), ' ') + line.text + '\n';
        next_disassembly = static_cast<uint16_t>(line.address + line.length);
    }
    return {text, Next::stay};
}

Commands::Reply Commands::trace_history(std::string_view arguments) {
    uint64_t count = default_trace_lines;
    const std::vector<std::string_view> words = words_of(arguments);
    if (!words.empty()) {
        const std::optional<uint64_t> given = count_of(words[0]);
        if (!given || words.size() > 1) return said("trace [N]");
        count = *given;
    }
    const TraceRing& ring = debugger.trace();
    const size_t shown = static_cast<size_t>(std::min<uint64_t>(count, ring.size()));
    std::string text;
    for (size_t i = ring.size() - shown; i < ring.size(); ++i) append_trace_line(text, ring[i], symbols);
    return {text.empty() ? "nothing run yet\n" : text, Next::stay};
}

std::string Commands::stop_report() const {
    const uint16_t pc = debugger.cpu.next_instruction();
    const DisassemblyLine line = disassemble_lines(debugger.memory, pc, 1, symbols).front();
    return stop_text(debugger, symbols) + "\n=> " + location_text(pc, symbols) + "  " + line.bytes + "  " + line.text + '\n';
}

}  // namespace debugger
