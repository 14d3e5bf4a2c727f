/*
 * Checks the 8255's latches, port directions, output wiring and strobed handshakes by using its
 * ports and looking at what recording devices receive. A written value goes into the output latch
 * and on to the port's targets, while receive_signal merges outside bits into the input latch. A
 * read mixes the two by input_mask, but port B's inputs come from the first target on port A. A
 * control write with bit 7 set is a mode word; otherwise it sets or clears one bit of port C.
 */
#include "chips/i8255.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/recording_device.h"

namespace {

using Signal = RecordingDevice::Signal;

constexpr uint32_t PORT_A = 0;
constexpr uint32_t PORT_B = 1;
constexpr uint32_t PORT_C = 2;
constexpr uint32_t CONTROL = 3;

// The machine's wiring: the keyboard on port A (id 0, mask 0x7F), plus a probe on port C.
class I8255Test : public ::testing::Test {
protected:
    void SetUp() override { wire(); }

    void wire() {
        // The reset must come first: it empties the output lists, and without it a second wire()
        // would attach both recorders twice. It does not touch the signals they have already
        // recorded.
        ppi.reset();
        ppi.add_output(ppi.port_outputs[0], &keyboard, 0, 0x7F);
        ppi.add_output(ppi.port_outputs[2], &port_c_probe, 5, 0xFF);
    }

    I8255 ppi;
    RecordingDevice keyboard;
    RecordingDevice port_c_probe;
};

TEST_F(I8255Test, DataWritesAreSentOnlyWhenTheValueChangesOrAfterReset) {
    ppi.write_port8(PORT_A, 0x00);
    ppi.write_port8(PORT_A, 0x00);
    ppi.write_port8(PORT_A, 0x05);
    // Three writes give two signals: the first is sent because nothing has gone out since the
    // reset, the second repeats it and is dropped, and 0x05 is a change.
    EXPECT_EQ(keyboard.signals, (std::vector<Signal>{{0, 0x00, 0x7F}, {0, 0x05, 0x7F}}));

    wire();
    keyboard.signals.clear();
    ppi.write_port8(PORT_A, 0x05);
    ppi.write_port8(PORT_A, 0x05);
    EXPECT_EQ(keyboard.signals, (std::vector<Signal>{{0, 0x05, 0x7F}}))
        << "the first write after a reset is sent even when the latch already holds the value";
}

TEST_F(I8255Test, ResetEmptiesTheOutputListsSoRewiringDoesNotDuplicateTargets) {
    wire();
    EXPECT_EQ(ppi.port_outputs[0].count, 1);
    EXPECT_EQ(ppi.port_outputs[1].count, 0);
    ppi.write_port8(PORT_A, 0x01);
    EXPECT_EQ(keyboard.signals.size(), 1u);
}

// In the masks a set bit is an input. Port C's mask has two halves, since each half has its own
// direction bit.
struct ModeWordCase {
    uint8_t mode_word;
    uint8_t mask_a, mask_b, mask_c;
    uint8_t group_a, group_b;
};

class I8255ModeWord : public I8255Test, public ::testing::WithParamInterface<ModeWordCase> {};

TEST_P(I8255ModeWord, SetsDirectionsAndGroupModes) {
    const ModeWordCase& c = GetParam();
    ppi.write_port8(CONTROL, c.mode_word);
    EXPECT_EQ(ppi.input_mask[0], c.mask_a);
    EXPECT_EQ(ppi.input_mask[1], c.mask_b);
    EXPECT_EQ(ppi.input_mask[2], c.mask_c);
    EXPECT_EQ(ppi.group_mode[0], c.group_a);
    EXPECT_EQ(ppi.group_mode[1], c.group_b);
}

// In 0x8A, bit 3 makes port C's high half an input (0xF0) and bit 1 does so for port B; bits 4 and
// 0 are clear, so port A and C's low half are outputs. In 0xB6, bits 5-6 give group A mode 1 and
// bit 2 gives group B mode 1.
INSTANTIATE_TEST_SUITE_P(Modes, I8255ModeWord,
                         ::testing::Values(ModeWordCase{0x8A, 0x00, 0xFF, 0xF0, 0, 0},  // the monitor's set-up
                                           ModeWordCase{0x80, 0x00, 0x00, 0x00, 0, 0},
                                           ModeWordCase{0x9B, 0xFF, 0xFF, 0xFF, 0, 0},
                                           ModeWordCase{0x81, 0x00, 0x00, 0x0F, 0, 0},
                                           ModeWordCase{0xB6, 0xFF, 0xFF, 0x00, 1, 1},
                                           ModeWordCase{0xC0, 0x00, 0x00, 0x00, 2, 0},
                                           ModeWordCase{0xE0, 0x00, 0x00, 0x00, 3, 0}),
                         [](const auto& info) { return "Word" + hex_byte(info.param.mode_word); });

TEST_F(I8255Test, ModeWordKeepsOutputLatchesAndSendsNothing) {
    ppi.write_port8(PORT_A, 0x12);
    keyboard.signals.clear();
    ppi.write_port8(CONTROL, 0x8A);
    EXPECT_EQ(ppi.output_latch[0], 0x12);
    // The latch already holds 0x12, so this is sent only if the mode word, like a reset, forces
    // the next write out.
    ppi.write_port8(PORT_A, 0x12);
    EXPECT_TRUE(keyboard.signals.empty());
}

TEST_F(I8255Test, PortCReadMixesOutputBitsAndInputBitsByMode) {
    ppi.write_port8(PORT_C, 0x05);
    ppi.receive_signal(I8255::SIG_PORT_C, 0xFF, 0x80);
    EXPECT_EQ(ppi.read_port8(PORT_C), 0x80u) << "after reset every bit is an input";

    ppi.write_port8(CONTROL, 0x8A);
    ppi.receive_signal(I8255::SIG_PORT_C, 0x40, 0x40);
    // The low half comes from the output latch (0x05) and the high half from the signalled bits
    // 0x80 and 0x40, together 0xC5.
    EXPECT_EQ(ppi.read_port8(PORT_C), 0xC5u);
    ppi.receive_signal(I8255::SIG_PORT_C, 0x00, 0x80);
    EXPECT_EQ(ppi.read_port8(PORT_C), 0x45u);
    EXPECT_EQ(ppi.read_port8(CONTROL), 0xFFu);
}

TEST_F(I8255Test, PortAReadMixesOutputLatchAndSignalledInputs) {
    ppi.write_port8(PORT_A, 0x0F);
    ppi.receive_signal(I8255::SIG_PORT_A, 0xF0, 0xF0);
    EXPECT_EQ(ppi.read_port8(PORT_A), 0xF0u);
    ppi.write_port8(CONTROL, 0x80);
    // The 0x0F written while port A was an input had stayed in the output latch, and shows once
    // the port is an output.
    EXPECT_EQ(ppi.read_port8(PORT_A), 0x0Fu);
}

TEST_F(I8255Test, SignalsMergeUnderTheirMaskAndUnknownIdsAreIgnored) {
    ppi.receive_signal(I8255::SIG_PORT_B, 0xFF, 0x0F);
    ppi.receive_signal(I8255::SIG_PORT_B, 0x00, 0x03);
    // The ids index arrays of three ports, so 3 and -1 must be dropped before they are used.
    ppi.receive_signal(3, 0xFF, 0xFF);
    ppi.receive_signal(-1, 0xFF, 0xFF);
    EXPECT_EQ(ppi.input_latch[1], 0x0C);
    EXPECT_EQ(ppi.input_latch[0], 0x00);
    EXPECT_EQ(ppi.input_latch[2], 0x00);
}

struct BitSetResetStep {
    uint8_t command;
    uint8_t latch_after;
    bool sent;
};

TEST_F(I8255Test, BitSetResetChangesOnePortCBitAndSendsOnlyOnChange) {
    ppi.write_port8(PORT_C, 0x00);  // uses up the first forced send
    port_c_probe.signals.clear();
    // The steps build on each other, as each starts from the latch the last one left. 0x0F sets
    // bit 7 for 0x80, then 0x01 sets bit 0 for 0x81.
    const std::vector<BitSetResetStep> steps = {
        {0x05, 0x04, true},  {0x05, 0x04, false}, {0x04, 0x00, true},
        {0x04, 0x00, false}, {0x0F, 0x80, true},  {0x01, 0x81, true},
    };
    for (const BitSetResetStep& step : steps) {
        port_c_probe.signals.clear();
        ppi.write_port8(CONTROL, step.command);
        EXPECT_EQ(ppi.output_latch[2], step.latch_after) << "command " << int(step.command);
        // The signal carries the whole port C latch, not just the changed bit.
        const std::vector<Signal> expected =
            step.sent ? std::vector<Signal>{{5, step.latch_after, 0xFF}} : std::vector<Signal>{};
        EXPECT_EQ(port_c_probe.signals, expected) << "command " << int(step.command);
    }
}

// strobe_signal also serves as the index of the input latch that must hold the strobed byte.
struct HandshakeCase {
    const char* name;
    uint8_t mode_word;
    uint8_t enable_command;  // bit set/reset command run before the strobe
    int32_t strobe_signal;
    uint32_t read_port;
    uint8_t port_c_after_strobe;
    uint8_t port_c_after_read;
    friend void PrintTo(const HandshakeCase& c, std::ostream* os) { *os << c.name; }
};

class I8255Handshake : public I8255Test, public ::testing::WithParamInterface<HandshakeCase> {};

TEST_P(I8255Handshake, StrobeRaisesFlagsAndReadLowersThem) {
    const HandshakeCase& c = GetParam();
    ppi.write_port8(CONTROL, c.mode_word);
    ppi.write_port8(CONTROL, c.enable_command);
    const uint8_t before = ppi.output_latch[2];

    ppi.receive_signal(c.strobe_signal, 0x3C, 0xFF);
    EXPECT_EQ(ppi.output_latch[2], c.port_c_after_strobe);
    EXPECT_EQ(ppi.input_latch[c.strobe_signal], 0x3C);
    EXPECT_EQ(port_c_probe.signals.back().value, c.port_c_after_strobe) << "the flags go out on port C";

    ppi.read_port8(c.read_port);
    EXPECT_EQ(ppi.output_latch[2], c.port_c_after_read);
    EXPECT_EQ(c.port_c_after_read, before);
}

// In A_enabled, 0x09 sets enable bit 4 (0x10). The strobe raises bit 5 and, as the enable is set,
// bit 3, giving 0x38; the read lowers both and leaves 0x10. With the enable clear only bit 5
// rises. Group B does the same with enable bit 2 and flags in bits 1 and 0.
INSTANTIATE_TEST_SUITE_P(
    Modes, I8255Handshake,
    ::testing::Values(HandshakeCase{"A_enabled", 0xB0, 0x09, I8255::SIG_PORT_A, PORT_A, 0x38, 0x10},
                      HandshakeCase{"A_disabled", 0xB0, 0x08, I8255::SIG_PORT_A, PORT_A, 0x20, 0x00},
                      HandshakeCase{"B_enabled", 0x86, 0x05, I8255::SIG_PORT_B, PORT_B, 0x07, 0x04},
                      HandshakeCase{"B_disabled", 0x86, 0x04, I8255::SIG_PORT_B, PORT_B, 0x02, 0x00}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(I8255Test, Mode0HasNoHandshake) {
    ppi.write_port8(CONTROL, 0x9B);
    // 0x14 sets both enable bits, 4 and 2, so a handshake in either group would show up as extra
    // flag bits.
    ppi.write_port8(PORT_C, 0x14);
    ppi.receive_signal(I8255::SIG_PORT_A, 0x01, 0xFF);
    ppi.receive_signal(I8255::SIG_PORT_B, 0x01, 0xFF);
    ppi.read_port8(PORT_A);
    ppi.read_port8(PORT_B);
    EXPECT_EQ(ppi.output_latch[2], 0x14);
}

TEST_F(I8255Test, PortBReadsTheColumnsFromPortAsFirstTarget) {
    RecordingDevice second;
    second.read_answer = 0x11;
    ppi.add_output(ppi.port_outputs[0], &second, 0, 0xFF);
    keyboard.read_answer = 0xDE;
    // Port B's own input latch is set to 0, so the 0xDE can only come from the keyboard. The
    // second target must not even be asked.
    ppi.receive_signal(I8255::SIG_PORT_B, 0x00, 0xFF);
    EXPECT_EQ(ppi.read_port8(PORT_B), 0xDEu);
    EXPECT_EQ(keyboard.accesses, (std::vector<RecordingDevice::Access>{{'r', 0, 0}}));
    EXPECT_TRUE(second.accesses.empty());

    ppi.reset();
    EXPECT_EQ(ppi.read_port8(PORT_B), 0xFFu) << "nothing wired to port A";
}

struct ShiftCase {
    int32_t shift;
    uint32_t mask;
    uint8_t written;
    Signal expected;
};

class I8255Shift : public I8255Test, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(I8255Shift, TargetReceivesValueAndMaskShifted) {
    const ShiftCase& c = GetParam();
    RecordingDevice target;
    ppi.add_output(ppi.port_outputs[1], &target, 9, c.mask, c.shift);
    ppi.write_port8(PORT_B, c.written);
    EXPECT_EQ(target.signals, std::vector<Signal>{c.expected});
}

// A negative shift moves right: 0xA0 under mask 0xF0 goes out as 0x0A under 0x0F. The last case
// shows that the mask is only passed along, as the value 0xFF arrives whole beside mask 0x0F.
INSTANTIATE_TEST_SUITE_P(Shifts, I8255Shift,
                         ::testing::Values(ShiftCase{-4, 0xF0, 0xA0, {9, 0x0A, 0x0F}},
                                           ShiftCase{2, 0x01, 0x01, {9, 0x04, 0x04}},
                                           ShiftCase{0, 0x0F, 0xFF, {9, 0xFF, 0x0F}}),
                         [](const auto& info) {
                             // A test name cannot contain a minus sign, so the direction is
                             // spelled out.
                             const int32_t shift = info.param.shift;
                             return (shift < 0 ? "Right" : "Left") + std::to_string(shift < 0 ? -shift : shift);
                         });

}  // namespace
