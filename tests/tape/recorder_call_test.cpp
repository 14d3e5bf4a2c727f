// ED F0 n (the monitor's conventions) and ED F4 n (length BC, address HL) with real tapes: which
// recorder operation each n runs, what it did to memory, the tapes and A and F, and whether the
// instruction returned to the caller.
#include "processor_tape_fixture.h"

namespace {

// Table cases print as their names (tape_fixture.h).
using ::PrintTo;

enum class Call { read_header, read_data, write_header, write_data, verify, none };

struct Region {
    uint16_t address;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> pattern(size_t size, uint8_t start, uint8_t step) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(start + i * step);
    return bytes;
}

// The read tape holds `first` then `second`; the machine holds `saved` as the monitor leaves a
// program before saving it (header area at 0x10F0, data at its load address), and at 0x5000 and
// 0x6000 a header and a block of its own for the mode-1 writes.
const TapeRecord first{.name = "FIRST", .load_address = 0x3000, .data = pattern(40, 0x11, 7)};
const TapeRecord second{.name = "SECOND", .load_address = 0x3800, .data = pattern(5, 0x90, 1)};
const TapeRecord saved{.name = "SAVED", .load_address = 0x4000, .data = pattern(16, 0xB0, 1)};
const std::vector<uint8_t> own_header = pattern(128, 0x01, 3);
const std::vector<uint8_t> own_block = pattern(24, 0xC0, 1);

std::vector<uint8_t> first_32(const std::vector<uint8_t>& header) { return {header.begin(), header.begin() + 32}; }
std::vector<uint8_t> first_n(const std::vector<uint8_t>& bytes, size_t n) { return {bytes.begin(), bytes.begin() + n}; }

// What one operation in one mode needs and leaves behind.
struct Effect {
    uint16_t bc = 0;
    uint16_t hl = 0;
    int reads_first = 0;                 // 1: the first header read beforehand, 2: its data too
    std::vector<Region> after_reads{};   // stored once those reads are done
    std::vector<Region> memory_after{};  // checked afterwards
    std::vector<uint8_t> save_tape{};    // the save tape's whole content afterwards
    uint32_t read_position = 0;
    bool succeeds = true;
};

// The last loaded byte changed, for the verifies.
const Region changed_last_byte{0x3000 + 39, {0x00}};

Effect effect_of(Call call, int mode) {
    const uint32_t after_first = 128 + 40;
    switch (call) {
    case Call::read_header:
        if (mode == 0) return {.memory_after = {{0x10F0, first_32(first.header())}}, .read_position = 128};
        return {.bc = 128,
                .hl = 0x7000,
                .memory_after = {{0x7000, first.header()}, {0x10F0, first_32(saved.header())}},
                .read_position = 128};
    case Call::read_data:
        if (mode == 0) return {.reads_first = 1, .memory_after = {{0x3000, first.data}}, .read_position = after_first};
        return {.bc = 20,
                .hl = 0x7000,
                .reads_first = 1,
                .memory_after = {{0x7000, first_n(first.data, 20)}, {0x7014, {0}}, {0x3000, {0}}},
                .read_position = 128 + 20};
    case Call::write_header:
        if (mode == 0) return {.save_tape = saved.header()};
        return {.bc = 128, .hl = 0x5000, .save_tape = own_header};
    case Call::write_data:
        if (mode == 0) return {.save_tape = saved.data};
        return {.bc = 24, .hl = 0x6000, .save_tape = own_block};
    case Call::verify:
        // Mode 0 compares the changed load area; mode 1 an intact copy at HL.
        if (mode == 0) {
            return {.reads_first = 2,
                    .after_reads = {changed_last_byte},
                    .read_position = after_first,
                    .succeeds = false};
        }
        return {.bc = 40,
                .hl = 0x6800,
                .reads_first = 2,
                .after_reads = {changed_last_byte, {0x6800, first.data}},
                .read_position = after_first};
    case Call::none: break;
    }
    return {};
}

struct CallCase {
    const char* name;
    uint8_t op;  // 0xF0 or 0xF4
    uint8_t n;
    Call call;
    bool returns;
};

class RecorderCallTest : public ProcessorTapeTest, public ::testing::WithParamInterface<CallCase> {
protected:
    void SetUp() override {
        ProcessorTapeTest::SetUp();
        write_file("read.mzt", tape_image({first, second}));
        ASSERT_TRUE(machine->tape.insert_read_tape(path("read.mzt")));
        ASSERT_TRUE(machine->tape.insert_save_tape(path("save.mzt")));
        put(0x10F0, first_32(saved.header()));
        put(saved.load_address, saved.data);
        put(0x5000, own_header);
        put(0x6000, own_block);
    }
};

TEST_P(RecorderCallTest, RunsItsOperationAndReturnsOrNot) {
    const CallCase& c = GetParam();
    const int mode = c.op == 0xF0 ? 0 : 1;
    const Effect effect = effect_of(c.call, mode);
    if (effect.reads_first >= 1) {
        ASSERT_EQ(machine->tape.tape_read_header(0, 0, 0), 1);
    }
    if (effect.reads_first >= 2) {
        ASSERT_EQ(machine->tape.tape_read_data(0, 0, 0), 1);
    }
    for (const Region& region : effect.after_reads) put(region.address, region.bytes);
    put(code, {0xED, c.op, c.n});
    cpu.set_bc(effect.bc);
    cpu.set_hl(effect.hl);
    enter_with(entry);

    EXPECT_EQ(run_pass(), 8);
    EXPECT_EQ(a_f(), c.call == Call::none ? entry : effect.succeeds ? succeeded : failed);
    EXPECT_EQ(cpu.pc, c.returns ? return_address : code + 3);
    EXPECT_EQ(cpu.sp, c.returns ? stack_top + 2 : stack_top);
    for (const Region& region : effect.memory_after) {
        EXPECT_EQ(machine_bytes(region.address, region.bytes.size()), region.bytes)
            << "at " << std::hex << region.address;
    }
    EXPECT_EQ(file_bytes("save.mzt"), effect.save_tape);
    EXPECT_EQ(machine->tape.read_position, effect.read_position);
    EXPECT_EQ(boxes(), std::vector<std::string>{});
}

using enum Call;

INSTANTIATE_TEST_SUITE_P(
    Calls, RecorderCallTest,
    ::testing::Values(CallCase{"F0_1", 0xF0, 1, read_header, true}, CallCase{"F0_2", 0xF0, 2, read_data, true},
                      CallCase{"F0_3", 0xF0, 3, write_header, true}, CallCase{"F0_4", 0xF0, 4, write_data, true},
                      CallCase{"F0_5", 0xF0, 5, verify, true}, CallCase{"F0_6", 0xF0, 6, read_header, false},
                      CallCase{"F0_7", 0xF0, 7, read_data, false}, CallCase{"F0_8", 0xF0, 8, write_header, false},
                      CallCase{"F0_9", 0xF0, 9, write_data, false}, CallCase{"F0_10", 0xF0, 10, verify, false},
                      CallCase{"F0_11", 0xF0, 11, none, false}, CallCase{"F4_1", 0xF4, 1, read_header, true},
                      CallCase{"F4_2", 0xF4, 2, read_data, true}, CallCase{"F4_3", 0xF4, 3, write_header, true},
                      CallCase{"F4_4", 0xF4, 4, write_data, true}, CallCase{"F4_5", 0xF4, 5, read_header, true},
                      CallCase{"F4_6", 0xF4, 6, read_data, true}, CallCase{"F4_7", 0xF4, 7, write_header, true},
                      CallCase{"F4_8", 0xF4, 8, write_data, true}, CallCase{"F4_9", 0xF4, 9, verify, true},
                      CallCase{"F4_10", 0xF4, 10, verify, true}, CallCase{"F4_11", 0xF4, 11, none, false}),
    CaseName());

}  // namespace
