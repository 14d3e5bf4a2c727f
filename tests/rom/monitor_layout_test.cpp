// The built-in monitor ROM as programs see it without the emulator's help: its size, and the
// tape routines' own bodies, which a machine with no data recorder runs.
#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/run_program.h"

namespace {

struct TapeRoutineCase {
    const char* name;
    uint16_t address;
    friend void PrintTo(const TapeRoutineCase& c, std::ostream* os) { *os << c.name; }
};

class TapeRoutineBodyTest : public ::testing::TestWithParam<TapeRoutineCase> {
protected:
    const std::vector<uint8_t> rom = read_file(BUILTIN_IPL);
};

// LD A,1; SCF; RET: failure, as the emulator's traps answer when they fail.
TEST_P(TapeRoutineBodyTest, AnswersFailure) {
    ASSERT_EQ(rom.size(), 4096u);
    const std::vector<uint8_t> body(rom.begin() + GetParam().address, rom.begin() + GetParam().address + 4);
    EXPECT_EQ(body, (std::vector<uint8_t>{0x3E, 0x01, 0x37, 0xC9}));
}

INSTANTIATE_TEST_SUITE_P(Routines, TapeRoutineBodyTest,
                         ::testing::Values(TapeRoutineCase{"WriteHeader", 0x0436}, TapeRoutineCase{"WriteData", 0x0475},
                                           TapeRoutineCase{"ReadHeader", 0x04D8}, TapeRoutineCase{"ReadData", 0x04F8},
                                           TapeRoutineCase{"Verify", 0x0588}),
                         CaseName());

}  // namespace
