// The built-in monitor's labels: there for the built-in ROM's bytes, and only for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "debugger/builtin_monitor.h"
#include "debugger/disassembler.h"
#include "debugger/monitor_symbols.h"
#include "debugger/symbol_files.h"
#include "tests/support/run_program.h"

namespace {

// The lines of the label file the build wrote, the names with a lower-case letter among them.
TEST(MonitorSymbols, TheEmbeddedLabelsAreTheBuildsOwn) {
    std::string labels;
    std::istringstream file(read_text(MONITOR_LABELS));
    for (std::string line; std::getline(file, line);) {
        const std::string name = line.substr(0, line.find(':'));
        if (std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
            labels += (labels.empty() ? "" : "\n") + line;
        }
    }
    EXPECT_EQ(std::string(debugger::builtin_monitor_labels), labels);
    const std::vector<uint8_t> rom = read_file(BUILTIN_IPL);
    EXPECT_TRUE(debugger::is_builtin_monitor(rom));
    debugger::Symbols symbols;
    EXPECT_FALSE(debugger::read_z80asm_labels(debugger::builtin_monitor_labels, symbols));
}

TEST(MonitorSymbols, NameTheBuiltInMonitorsRoutinesAndWorkAreas) {
    const std::vector<uint8_t> rom = read_file(BUILTIN_IPL);
    const debugger::Symbols symbols = debugger::monitor_symbols(rom);
    // Fixed addresses that rom/check_monitor.cmake holds the monitor to.
    EXPECT_EQ(symbols.address_of("entry_cold_start"), 0x0000);
    EXPECT_EQ(symbols.address_of("display_control"), 0x0DDC);
    EXPECT_EQ(symbols.address_of("wait_key"), 0x09B3);
    EXPECT_FALSE(symbols.address_of("PPI_A"));  // its constants in capitals are left out
    EXPECT_EQ(debugger::disassemble(std::vector<uint8_t>{0xCD, 0x12, 0x00}, 0x1200, &symbols).text,
              "call entry_print_char");
    EXPECT_EQ(debugger::disassemble(std::vector<uint8_t>{0x3A, 0x71, 0x11}, 0x1200, &symbols).text,
              "ld a, (cursor_row)");
    EXPECT_EQ(debugger::disassemble(std::vector<uint8_t>{0xCD, 0xDC, 0x0D}, 0x1200, &symbols).text,
              "call display_control");
}

TEST(MonitorSymbols, NoneForAnyOtherRom) {
    std::vector<uint8_t> rom = read_file(BUILTIN_IPL);
    rom[0x0100] ^= 0x01;
    EXPECT_FALSE(debugger::is_builtin_monitor(rom));
    EXPECT_TRUE(debugger::monitor_symbols(rom).empty());
    rom[0x0100] ^= 0x01;
    rom.push_back(0x00);
    EXPECT_TRUE(debugger::monitor_symbols(rom).empty());
    EXPECT_TRUE(debugger::monitor_symbols({}).empty());
}

}  // namespace
