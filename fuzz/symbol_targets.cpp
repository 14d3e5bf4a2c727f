// The symbol readers over arbitrary files, one target each, and the disassembler over the same
// bytes with the symbols read. What must hold: a reader that finds a fault adds nothing and
// names one of the file's lines; a good file's symbols are there by name; every instruction is
// 1 to 4 bytes with a text, named or not.
#include <string>
#include <string_view>

#include "debugger/disassembler.h"
#include "debugger/symbol_files.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/targets.h"

namespace fuzz {

namespace {

using Reader = std::optional<debugger::SymbolFileError> (*)(std::string_view, debugger::Symbols&);

int run_symbol_reader(Reader read, const uint8_t* bytes, size_t count) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), count);
    debugger::Symbols symbols;
    symbols.add("before", 0x1234);
    const auto fault = read(text, symbols);
    if (fault) {
        size_t lines = 1;
        for (char c : text) lines += c == '\n';
        check(fault->line >= 1 && fault->line <= lines, "a fault names one of the file's lines");
        check(!fault->reason.empty(), "a fault says what is wrong");
        check(symbols.size() == 1, "a broken file adds nothing");
    }
    check(symbols.address_of("before") == 0x1234, "a file keeps the symbols there were");

    std::string instruction;
    for (size_t at = 0; at < count; ++at) {
        const std::span<const uint8_t> rest(bytes + at, count - at);
        const uint8_t length = debugger::disassemble_into(instruction, rest, static_cast<uint16_t>(0x1200 + at), &symbols);
        check(length >= 1 && length <= debugger::longest_instruction && length <= rest.size(),
              "an instruction is 1 to 4 of the bytes there are");
        check(!instruction.empty(), "an instruction has a text");
    }
    return 0;
}

}  // namespace

int run_z80asm_labels_input(const uint8_t* bytes, size_t count) {
    return run_symbol_reader(debugger::read_z80asm_labels, bytes, count);
}
int run_sdcc_map_input(const uint8_t* bytes, size_t count) {
    return run_symbol_reader(debugger::read_sdcc_map, bytes, count);
}
int run_sdcc_noi_input(const uint8_t* bytes, size_t count) {
    return run_symbol_reader(debugger::read_sdcc_noi, bytes, count);
}
int run_address_list_input(const uint8_t* bytes, size_t count) {
    return run_symbol_reader(debugger::read_address_list, bytes, count);
}

}  // namespace fuzz
