// The monitor's tape routines answered by the processor: a call costs only CALL's 17 cycles and
// the RET's 10, however large the file, and the outcome arrives in A and F.
#include "processor_tape_fixture.h"

namespace {

// Table cases print as their names (tape_fixture.h).
using ::PrintTo;

// 32 KB, so that a trap that charged cycles for the bytes it moved could not hide.
TapeRecord big_record() {
    std::vector<uint8_t> data(0x8000);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 13 + 7);
    return {.name = "BIG", .load_address = 0x3000, .exec_address = 0x3000, .data = data};
}

class TrapTest : public ProcessorTapeTest {
protected:
    void insert(const std::vector<uint8_t>& image) {
        write_file("tape.mzt", image);
        ASSERT_TRUE(machine->tape.insert_read_tape(path("tape.mzt")));
    }

    // CALL routine from `code`, entered with A and F of `entry`; the trap's RET must follow at once.
    void call_trap(uint16_t routine, AF outcome) {
        SCOPED_TRACE(testing::Message() << "call " << std::hex << routine);
        put(code, {0xCD, static_cast<uint8_t>(routine), static_cast<uint8_t>(routine >> 8)});
        start(code);
        enter_with(entry);
        EXPECT_EQ(run_pass(), 17);
        ASSERT_EQ(cpu.pc, routine);
        EXPECT_EQ(run_pass(), 10);
        EXPECT_EQ(cpu.pc, code + 3);
        EXPECT_EQ(cpu.sp, stack_top);
        EXPECT_EQ(a_f(), outcome);
    }
};

struct LoadCase {
    const char* name;
    std::optional<std::vector<uint8_t>> tape;  // absent: no read tape
    bool header_read;                          // the header read succeeds
    bool data_read;                            // and so does the data read
};

class TrapLoadTest : public TrapTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(TrapLoadTest, EachCallCostsOnlyItsReturn) {
    if (GetParam().tape) insert(*GetParam().tape);

    call_trap(0x04D8, GetParam().header_read ? succeeded : failed);
    call_trap(0x04F8, GetParam().data_read ? succeeded : failed);
    const TapeRecord record = big_record();
    EXPECT_EQ(machine_bytes(record.load_address, record.data.size()) == record.data, GetParam().data_read);
}

std::vector<uint8_t> big_tape_short_by_one() {
    std::vector<uint8_t> image = tape_image({big_record()});
    image.pop_back();
    return image;
}

INSTANTIATE_TEST_SUITE_P(Tapes, TrapLoadTest,
                         ::testing::Values(LoadCase{"whole_record", tape_image({big_record()}), true, true},
                                           LoadCase{"data_short_by_one", big_tape_short_by_one(), true, false},
                                           LoadCase{"no_tape", std::nullopt, false, false}),
                         CaseName());

TEST_F(TrapTest, VerifyAfterALoadMatchesUntilOneLoadedByteChanges) {
    const TapeRecord record = big_record();
    insert(tape_image({record}));
    call_trap(0x04D8, succeeded);
    call_trap(0x04F8, succeeded);

    call_trap(0x0588, succeeded);
    machine->ram[record.load_address + record.data.size() - 1] ^= 0x01;
    call_trap(0x0588, failed);
    EXPECT_EQ(boxes(), std::vector<std::string>{});
}

}  // namespace
