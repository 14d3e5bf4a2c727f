// Telling the formats apart by content, and reading a symbol file from disk.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "debugger/symbol_files.h"
#include "debugger/symbol_reading.h"

namespace debugger {

namespace {

// Far beyond any symbol file of a 64 KB program; a larger file is some other file.
constexpr long long largest_symbol_file = 64 << 20;

std::optional<SymbolFileError> read_format(SymbolFormat format, std::string_view text, Symbols& symbols) {
    switch (format) {
    case SymbolFormat::z80asm_labels: return read_z80asm_labels(text, symbols);
    case SymbolFormat::sdcc_map: return read_sdcc_map(text, symbols);
    case SymbolFormat::sdcc_noi: return read_sdcc_noi(text, symbols);
    case SymbolFormat::address_list: return read_address_list(text, symbols);
    }
    return std::nullopt;
}

std::string file_fault(const std::string& path, const char* reason) { return path + ": " + reason; }

}  // namespace

std::optional<SymbolFormat> detect_symbol_format(std::string_view text) {
    std::optional<SymbolFormat> format;
    reading::for_each_line(text, [&](std::string_view line) -> reading::Fault {
        const reading::Words words = reading::split_words(line);
        if (words.count == 0) return std::nullopt;
        if (line.find("ASxxxx Linker") != std::string_view::npos) {
            format = SymbolFormat::sdcc_map;
        } else if (words.count >= 2 && words.word[0].ends_with(':') && words.word[1] == "equ") {
            format = SymbolFormat::z80asm_labels;
        } else if (line.find('=') != std::string_view::npos || words.word[0].starts_with(';') ||
                   words.word[0].starts_with('#')) {
            format = SymbolFormat::address_list;
        } else if (words.word[0] == "DEF" || words.word[0] == "LOAD") {
            format = SymbolFormat::sdcc_noi;
        }
        return "";  // the first line that is not blank decides
    });
    return format;
}

std::string load_symbol_file(const std::string& path, Symbols& symbols) {
    // Checked first, so that a folder or a named pipe is refused rather than read or waited on.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return file_fault(path, std::strerror(errno));
    if (!S_ISREG(status.st_mode)) return file_fault(path, "not a regular file");
    if (status.st_size > largest_symbol_file) return file_fault(path, "too large for a symbol file");

    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return file_fault(path, std::strerror(errno));
    std::string text(static_cast<size_t>(status.st_size), '\0');
    const size_t read = std::fread(text.data(), 1, text.size(), file.get());
    if (std::ferror(file.get())) return file_fault(path, std::strerror(errno));
    text.resize(read);

    const auto format = detect_symbol_format(text);
    if (!format) {
        const bool blank = text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
        return file_fault(path, blank ? "holds no symbols"
                                      : "not a z80asm label file, an SDCC map or NoICE file, or a NAME = ADDRESS list");
    }
    if (const auto fault = read_format(*format, text, symbols)) {
        return path + ":" + std::to_string(fault->line) + ": " + fault->reason;
    }
    return "";
}

}  // namespace debugger
