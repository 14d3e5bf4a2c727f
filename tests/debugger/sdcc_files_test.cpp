// The map and NoICE files of a real SDCC build (programs/sample.c, built with sdcc -mz80 when
// sdcc is installed): both read clean, agree, and name the calls in the program's own code.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "debugger/disassembler.h"
#include "debugger/symbol_files.h"
#include "tests/support/run_program.h"

namespace {

#ifdef SDCC_SAMPLE
const std::string sample = SDCC_SAMPLE;  // the build's output, without the extension
#else
const std::string sample;
#endif

// The Intel hex records of the build's .ihx in 64 KB of memory.
std::array<uint8_t, 0x10000> load_intel_hex(const std::string& path) {
    std::array<uint8_t, 0x10000> memory{};
    const std::string text = read_text(path);
    size_t at = 0;
    while ((at = text.find(':', at)) != std::string::npos) {
        const auto byte = [&](size_t index) { return static_cast<uint8_t>(std::stoi(text.substr(at + 1 + 2 * index, 2), nullptr, 16)); };
        const uint8_t count = byte(0);
        const auto address = static_cast<uint16_t>(byte(1) << 8 | byte(2));
        if (byte(3) == 0) {
            for (uint8_t i = 0; i < count; ++i) memory[static_cast<uint16_t>(address + i)] = byte(4 + i);
        }
        at += 1;
    }
    return memory;
}

class SdccFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (sample.empty()) GTEST_SKIP() << "sdcc is not installed, so there are no SDCC files to read (scripts/install-deps.sh)";
        ASSERT_EQ(debugger::load_symbol_file(sample + ".map", from_map), "");
        ASSERT_EQ(debugger::load_symbol_file(sample + ".noi", from_noi), "");
    }
    debugger::Symbols from_map;
    debugger::Symbols from_noi;
};

TEST_F(SdccFiles, MapAndNoiceFileNameTheSameAddresses) {
    for (const char* name : {"_main", "_scale", "_total", "_message", "__mulint", "s__CODE", "s__DATA"}) {
        ASSERT_TRUE(from_map.address_of(name)) << name;
        EXPECT_EQ(from_map.address_of(name), from_noi.address_of(name)) << name;
    }
    EXPECT_EQ(from_map.size(), from_noi.size());
    EXPECT_EQ(from_map.address_of("s__CODE"), 0x1200);  // --code-loc
    EXPECT_EQ(from_map.address_of("s__DATA"), 0x9000);  // --data-loc
    for (const char* left_out : {"_step", "l__CODE", ".__.ABS."}) {
        EXPECT_FALSE(from_map.address_of(left_out)) << left_out;
        EXPECT_FALSE(from_noi.address_of(left_out)) << left_out;
    }
}

TEST_F(SdccFiles, TheProgramsCallsAreNamed) {
    const std::array<uint8_t, 0x10000> memory = load_intel_hex(sample + ".ihx");
    const auto read = [&](uint16_t address) { return memory[address]; };
    std::vector<std::string> main_code;
    uint16_t address = *from_map.address_of("_main");
    for (int i = 0; i < 32 && (main_code.empty() || main_code.back() != "ret"); ++i) {
        const debugger::Instruction instruction = debugger::disassemble(read, address, &from_map);
        main_code.push_back(instruction.text);
        address = static_cast<uint16_t>(address + instruction.length);
    }
    const auto has = [&](const std::string& text) {
        return std::find(main_code.begin(), main_code.end(), text) != main_code.end();
    };
    EXPECT_TRUE(has("call _scale")) << ::testing::PrintToString(main_code);
    EXPECT_EQ(main_code.back(), "ret") << ::testing::PrintToString(main_code);
}

}  // namespace
