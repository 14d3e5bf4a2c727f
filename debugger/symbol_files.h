// Readers of the symbol files that the tools for the machine write:
//   z80asm's label file (-L / --label): "NAME:<tab>equ $VALUE" per line, every label and equ
//     constant of the program, with nothing to tell the two apart. In a file that also has
//     names with lower-case letters, names without any are taken as constants, the usual
//     spelling, and name their exact address only (SymbolKind::value); a file all in capitals
//     is all labels.
//   SDCC's linker map (.map) and NoICE file (.noi), as sdld writes them with sdcc -mz80: the
//     global symbols of each area. Area starts (s__CODE) are values, area lengths (l__CODE)
//     and the debug records of --debug (names with '$') are left out.
//   A plain list for other tools: "NAME = ADDRESS" per line, the address in hex (0x1234,
//     $1234, 1234h or 1234), ';' or '#' starting a comment.
// Values beyond 16 bits (z80asm's constants, SDCC's banked addresses) name nothing the
// processor can address and are left out, except in the plain list, where they are a fault.
//
// Each reader adds the file's symbols when the whole file is good; otherwise it adds nothing
// and answers the first fault, with its line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "debugger/symbols.h"

namespace debugger {

struct SymbolFileError {
    size_t line;  // from 1
    std::string reason;
};

std::optional<SymbolFileError> read_z80asm_labels(std::string_view text, Symbols& symbols);
std::optional<SymbolFileError> read_sdcc_map(std::string_view text, Symbols& symbols);
std::optional<SymbolFileError> read_sdcc_noi(std::string_view text, Symbols& symbols);
std::optional<SymbolFileError> read_address_list(std::string_view text, Symbols& symbols);

enum class SymbolFormat { z80asm_labels, sdcc_map, sdcc_noi, address_list };

// The format of a file, from its first line that is not blank; none for anything else.
std::optional<SymbolFormat> detect_symbol_format(std::string_view text);

// Reads a file of any of the four formats. Answers an empty string, or a message naming the
// file (and the line): "path:12: reason".
std::string load_symbol_file(const std::string& path, Symbols& symbols);

}  // namespace debugger
