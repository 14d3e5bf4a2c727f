// The symbol readers over good and broken files of each format, telling the formats apart, and
// reading from disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/symbol_files.h"
#include "tests/support/case_name.h"
#include "tests/support/run_program.h"
#include "tests/support/temporary_directory.h"

namespace {

using debugger::SymbolFormat;
using debugger::SymbolKind;

struct Expected {
    std::string name;
    uint16_t address;
    SymbolKind kind;
};

struct FileCase {
    const char* name;
    SymbolFormat format;
    std::string text;
    std::vector<Expected> symbols;  // all there are, for a good file
    size_t fault_line = 0;          // for a broken one
    std::string fault_reason;       // the start of the reason
    friend void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }
};

std::optional<debugger::SymbolFileError> read(SymbolFormat format, std::string_view text, debugger::Symbols& symbols) {
    switch (format) {
    case SymbolFormat::z80asm_labels: return debugger::read_z80asm_labels(text, symbols);
    case SymbolFormat::sdcc_map: return debugger::read_sdcc_map(text, symbols);
    case SymbolFormat::sdcc_noi: return debugger::read_sdcc_noi(text, symbols);
    case SymbolFormat::address_list: return debugger::read_address_list(text, symbols);
    }
    return std::nullopt;
}

// The kind shows in how an address one past the symbol is named: a label reaches it, a value not.
SymbolKind kind_of(const debugger::Symbols& symbols, const std::string& name) {
    std::string text;
    const bool reaches = symbols.append_address(text, static_cast<uint16_t>(*symbols.address_of(name) + 1));
    return reaches && text.starts_with(name + "+") ? SymbolKind::label : SymbolKind::value;
}

class SymbolFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(SymbolFile, ReadsWhatIsThereOrSaysWhere) {
    const FileCase& c = GetParam();
    debugger::Symbols symbols;
    const auto fault = read(c.format, c.text, symbols);
    if (c.fault_line == 0) {
        ASSERT_FALSE(fault) << "line " << fault->line << ": " << fault->reason;
        EXPECT_EQ(symbols.size(), c.symbols.size());
        for (const Expected& expected : c.symbols) {
            EXPECT_EQ(symbols.address_of(expected.name), expected.address) << expected.name;
            if (symbols.address_of(expected.name)) {
                EXPECT_EQ(kind_of(symbols, expected.name), expected.kind) << expected.name;
            }
        }
    } else {
        ASSERT_TRUE(fault);
        EXPECT_EQ(fault->line, c.fault_line) << fault->reason;
        EXPECT_TRUE(fault->reason.starts_with(c.fault_reason)) << fault->reason;
        EXPECT_TRUE(symbols.empty()) << "a broken file adds nothing";
    }
}

const std::string map_banner = "\fASxxxx Linker V03.00 + NoICE + sdld,  page 1.\nHexadecimal  [32-Bits]\n\n";
const std::string map_table = "      Value  Global                              Global Defined In Module\n"
                              "      -----  --------------------------------   ------------------------\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SymbolFile,
    ::testing::Values(
        FileCase{"LabelsAsZ80asmWritesThem", SymbolFormat::z80asm_labels,
                 "BIG:\tequ $12345\nNEGATIVE:\tequ $ffffffff\nPORT:\tequ $e000\n_x:\tequ $1005\nloop:\tequ $1002\n",
                 {{"PORT", 0xE000, SymbolKind::value}, {"_x", 0x1005, SymbolKind::label},
                  {"loop", 0x1002, SymbolKind::label}}, 0, ""},
        FileCase{"LabelsAllInCapitals", SymbolFormat::z80asm_labels, "LOOP:\tequ $1205\nSTART:\tequ $1200\n",
                 {{"LOOP", 0x1205, SymbolKind::label}, {"START", 0x1200, SymbolKind::label}}, 0, ""},
        FileCase{"LabelsWithCrLfAndBlankLines", SymbolFormat::z80asm_labels, "\r\nstart:  equ  $1200\r\n\r\n",
                 {{"start", 0x1200, SymbolKind::label}}, 0, ""},
        FileCase{"LabelsEmpty", SymbolFormat::z80asm_labels, "", {}, 0, ""},
        FileCase{"LabelWithoutColon", SymbolFormat::z80asm_labels, "start:\tequ $1200\nloop\tequ $1205\n", {}, 2,
                 "expected NAME: equ $VALUE"},
        FileCase{"LabelWithoutEqu", SymbolFormat::z80asm_labels, "start:\t$1200\n", {}, 1, "expected NAME: equ"},
        FileCase{"LabelValueNotHex", SymbolFormat::z80asm_labels, "a:\tequ $0001\nb:\tequ $12G4\n", {}, 2,
                 "the value is not"},
        FileCase{"LabelValueTooLong", SymbolFormat::z80asm_labels, "a:\tequ $123456789\n", {}, 1, "the value is not"},
        FileCase{"LabelTwice", SymbolFormat::z80asm_labels, "a:\tequ $0001\nb:\tequ $0002\na:\tequ $0003\n", {}, 3,
                 "a is given a second"},
        FileCase{"MapOfTwoAreas", SymbolFormat::sdcc_map,
                 map_banner + "Area    Addr\n--------\n_CODE  00001200\n\n" + map_table +
                     "     00001200  __clock                            crt0\n"
                     "     0000120B  _main                              prog\n"
                     "     00000029  l__CODE                         \n"
                     "     00001200  s__CODE                         \n"
                     "     00000000  .__.ABS.                           prog\n"
                     "     00018000  _banked                            prog\n\n" +
                     map_banner + map_table + "     0000A001  _total                             prog\n\n"
                     "Files Linked                              [ module(s) ]\n\nprog.rel    [ prog ]\n\n"
                     "User Base Address Definitions\n\n_CODE = 0x1200\n",
                 {{"__clock", 0x1200, SymbolKind::label}, {"_main", 0x120B, SymbolKind::label},
                  {"s__CODE", 0x1200, SymbolKind::value}, {"_total", 0xA001, SymbolKind::label}}, 0, ""},
        FileCase{"MapWithoutBanner", SymbolFormat::sdcc_map, "\nArea  Addr\n", {}, 2, "not a map of SDCC's linker"},
        FileCase{"MapEmpty", SymbolFormat::sdcc_map, "", {}, 1, "an empty file"},
        FileCase{"MapTableLineBroken", SymbolFormat::sdcc_map,
                 map_banner + map_table + "     0000120B  _main  prog\n     zz00120B  _other  prog\n", {}, 7,
                 "expected VALUE NAME [MODULE]"},
        FileCase{"MapTableLineTooLong", SymbolFormat::sdcc_map,
                 map_banner + map_table + "     0000120B  _main  prog  more\n", {}, 6, "expected VALUE NAME [MODULE]"},
        FileCase{"MapTableWithoutDashes", SymbolFormat::sdcc_map,
                 map_banner + "      Value  Global\n     0000120B  _main  prog\n", {}, 5, "expected the dashes"},
        FileCase{"MapInDecimal", SymbolFormat::sdcc_map, "\fASxxxx Linker V03.00,  page 1.\nDecimal  [32-Bits]\n", {},
                 2, "the map's numbers are not in hexadecimal"},
        FileCase{"NoiceFile", SymbolFormat::sdcc_noi,
                 "DEF .__.ABS. 0x0\nDEF l__CODE 0x1F\nDEF s__CODE 0x1200\nDEF _main 0x120B\n"
                 "DEF A$prog$61 0x120A\nDEF Fprog$step$0$0 0x120A\nDEF _far 0x18000\nLOAD prog.ihx\r\n\n",
                 {{"s__CODE", 0x1200, SymbolKind::value}, {"_main", 0x120B, SymbolKind::label}}, 0, ""},
        FileCase{"NoiceValueWithoutPrefix", SymbolFormat::sdcc_noi, "DEF _main 0x120B\nDEF _add 1208\n", {}, 2,
                 "expected DEF NAME 0xVALUE"},
        FileCase{"NoiceDefineWithoutValue", SymbolFormat::sdcc_noi, "DEF _main\n", {}, 1, "expected DEF NAME 0xVALUE"},
        FileCase{"NoiceDefineWithMore", SymbolFormat::sdcc_noi, "DEF _main 0x120B 0x1\n", {}, 1,
                 "expected DEF NAME 0xVALUE"},
        FileCase{"NoiceNoCommand", SymbolFormat::sdcc_noi, "DEF _main 0x120B\n_main = 0x120B\n", {}, 2,
                 "expected a NoICE command"},
        FileCase{"AddressList", SymbolFormat::address_list,
                 "# from some tool\nstart = 0x1200\nloop=$1205 ; the loop\n  finish = 1210h\nplain = 12ab\n\n",
                 {{"start", 0x1200, SymbolKind::label}, {"loop", 0x1205, SymbolKind::label},
                  {"finish", 0x1210, SymbolKind::label}, {"plain", 0x12AB, SymbolKind::label}}, 0, ""},
        FileCase{"AddressListWithoutEquals", SymbolFormat::address_list, "start = 0x1200\nloop 0x1205\n", {}, 2,
                 "expected NAME = ADDRESS"},
        FileCase{"AddressListNameOfTwoWords", SymbolFormat::address_list, "main loop = 0x1205\n", {}, 1,
                 "expected NAME = ADDRESS, the name one word"},
        FileCase{"AddressListNoName", SymbolFormat::address_list, " = 0x1205\n", {}, 1,
                 "expected NAME = ADDRESS, the name one word"},
        FileCase{"AddressListNotHex", SymbolFormat::address_list, "start = 0x12G0\n", {}, 1,
                 "the address is not a hex number"},
        FileCase{"AddressListAbove64K", SymbolFormat::address_list, "start = 0x10000\n", {}, 1,
                 "the address is above 0xFFFF"},
        FileCase{"AddressListTwice", SymbolFormat::address_list, "start = 0x1200\nstart = 0x1200\nstart = 0x1300\n", {}, 3,
                 "start is given a second"}),
    CaseName());

TEST(SymbolFormat, TheFirstLineThatIsNotBlankTellsTheFormat) {
    EXPECT_EQ(debugger::detect_symbol_format("\n\nmain:\tequ $1200\n"), SymbolFormat::z80asm_labels);
    EXPECT_EQ(debugger::detect_symbol_format(map_banner), SymbolFormat::sdcc_map);
    EXPECT_EQ(debugger::detect_symbol_format("DEF _main 0x120B\n"), SymbolFormat::sdcc_noi);
    EXPECT_EQ(debugger::detect_symbol_format("LOAD prog.ihx\n"), SymbolFormat::sdcc_noi);
    EXPECT_EQ(debugger::detect_symbol_format("main = 0x1200\n"), SymbolFormat::address_list);
    EXPECT_EQ(debugger::detect_symbol_format("; symbols\nmain = 0x1200\n"), SymbolFormat::address_list);
    EXPECT_EQ(debugger::detect_symbol_format("\x7F" "ELF\x02\x01"), std::nullopt);
    EXPECT_EQ(debugger::detect_symbol_format(" \n\t\n"), std::nullopt);
}

TEST(SymbolFile, LoadsAFileOfAnyFormatOrSaysWhatIsWrong) {
    TemporaryDirectory directory;
    directory.write("program.noi", std::string("DEF _main 0x120B\nLOAD program.ihx\n"));
    directory.write("broken.lbl", std::string("main:\tequ $1200\nloop:\tequ 1205\n"));
    directory.write("empty.lbl", std::string());
    directory.write("other.bin", std::vector<uint8_t>{0x7F, 'E', 'L', 'F', 0x00, 0x01});
    debugger::Symbols symbols;
    EXPECT_EQ(debugger::load_symbol_file(directory.file("program.noi"), symbols), "");
    EXPECT_EQ(symbols.address_of("_main"), 0x120B);

    const auto message = [&](const std::string& name) {
        return debugger::load_symbol_file(directory.file(name), symbols);
    };
    EXPECT_EQ(message("broken.lbl"), directory.file("broken.lbl") + ":2: expected NAME: equ $VALUE");
    EXPECT_EQ(message("empty.lbl"), directory.file("empty.lbl") + ": holds no symbols");
    EXPECT_EQ(message("other.bin"), directory.file("other.bin") +
                                        ": not a z80asm label file, an SDCC map or NoICE file, or a NAME = ADDRESS list");
    EXPECT_EQ(message("missing.map"), directory.file("missing.map") + ": No such file or directory");
    EXPECT_EQ(debugger::load_symbol_file(directory.path.string(), symbols), directory.path.string() + ": not a regular file");
    EXPECT_EQ(symbols.size(), 1U);
}

// A label file as z80asm writes it now, from a program with labels, constants and a local label.
TEST(SymbolFile, ReadsTheLabelFileZ80asmWrites) {
    TemporaryDirectory directory;
    directory.write("program.asm", std::string("LIMIT: equ 0x20\nCOUNT: equ -1\n    org 0x1200\n"
                                               "start:\n    ld b, LIMIT\nloop:\n    djnz loop\n    jp start\n"
                                               ".hidden:\n    ret\nbuffer: equ 0x8000\n"));
    const ProgramRun run = run_program(Z80ASM,
                                       {"-o", directory.file("program.bin"), "--label=" + directory.file("program.lbl"),
                                        directory.file("program.asm")},
                                       directory.file("out.txt"), directory.file("errors.txt"));
    ASSERT_EQ(run.exit_code, 0) << run.err;
    debugger::Symbols symbols;
    ASSERT_EQ(debugger::load_symbol_file(directory.file("program.lbl"), symbols), "");
    EXPECT_EQ(symbols.address_of("start"), 0x1200);
    EXPECT_EQ(symbols.address_of("loop"), 0x1202);
    EXPECT_EQ(symbols.address_of("buffer"), 0x8000);
    EXPECT_EQ(symbols.address_of("LIMIT"), 0x0020);
    EXPECT_EQ(kind_of(symbols, "LIMIT"), SymbolKind::value);
    EXPECT_EQ(symbols.address_of("COUNT"), std::nullopt);  // -1, beyond 16 bits
}

}  // namespace
