// Interrupt acceptance: the three modes, NMI and RETN, HALT, the instruction after EI, latched
// and unlatched request lines, and the bus request.
#include <string>
#include <vector>

#include "tests/cpu/z80_fixture.h"

namespace {

// Raises requests through set_interrupt_request() or receive_signal(), runs a step and checks PC,
// the pushed return address, the interrupt flip-flops and what the controller saw. A step runs the
// instruction at PC first and looks at requests after it, so the cost of an acceptance is added to
// that instruction's. Request lines are bits of irq_request, with NMI in bit 31. Tests of the bus
// request and of reset close the file.
struct ModeCase {
    std::string name;
    uint8_t mode;
    uint32_t vector;
    bool pushes;
    uint16_t target;
    friend void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }
};

class InterruptModeTest : public Z80Test, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(InterruptModeTest, AcceptsWithSevenCyclesAndClearsEverything) {
    const ModeCase& c = GetParam();
    load(0x2010, {0x34, 0x12});  // mode 2 table entry at I = 20h, vector 10h
    cpu.i = 0x20;
    cpu.interrupt_mode = c.mode;
    cpu.iff1 = cpu.iff2 = 1;
    controller.vector = c.vector;
    cpu.set_interrupt_request(true, true, 1);
    cpu.set_interrupt_request(true, true, 3);

    EXPECT_EQ(step(), 4 + 7);  // the NOP, then the acceptance
    EXPECT_EQ(controller.acknowledges, 1);
    // In mode 0 the vector is an instruction: D7h is RST 10h, and 4567CDh holds CALL in its low
    // byte with the address above it. Mode 2 reads the word at 2000h + 10h = 2010h, which is
    // 1234h.
    EXPECT_EQ(cpu.pc, c.target);
    // Vector zero in mode 0 pushes nothing, yet it still costs the 7 cycles and clears the lines.
    EXPECT_EQ(cpu.sp, c.pushes ? stack_top - 2 : stack_top);
    if (c.pushes) {
        EXPECT_EQ(ram_word(stack_top - 2), code_start + 1);
    }
    EXPECT_EQ(cpu.iff1, 0);
    EXPECT_EQ(cpu.iff2, 0);
    EXPECT_EQ(cpu.irq_request, 0u) << "every line is cleared, not only the accepted one";
}

INSTANTIATE_TEST_SUITE_P(Z80, InterruptModeTest,
                         ::testing::ValuesIn(std::vector<ModeCase>{
                             {"mode0_vector_zero_does_nothing", 0, 0x00, false, 0x1001},
                             {"mode0_rst38", 0, 0xFF, true, 0x0038},
                             {"mode0_rst10", 0, 0xD7, true, 0x0010},
                             {"mode0_call", 0, 0x4567CD, true, 0x4567},
                             {"mode1", 1, 0x00, true, 0x0038},
                             {"mode2_uses_all_eight_vector_bits", 2, 0x10, true, 0x1234},
                         }),
                         [](const auto& info) { return info.param.name; });

TEST_F(Z80Test, NmiKeepsIff2SoRetnRestoresIff1) {
    load(0x0066, {0xED, 0x45});  // RETN
    cpu.iff1 = cpu.iff2 = 1;
    cpu.set_interrupt_request(true, true, 1);  // a maskable request waits behind the NMI
    cpu.receive_signal(Z80::SIG_NMI, 0xFF, 0x01);
    EXPECT_EQ(step(), 4 + 5);
    EXPECT_EQ(cpu.pc, 0x0066);
    EXPECT_EQ(cpu.iff1, 0);
    EXPECT_EQ(cpu.iff2, 1);
    EXPECT_EQ(cpu.irq_request, 0x2u);
    cpu.irq_request = 0;
    step();
    EXPECT_EQ(cpu.pc, code_start + 1);
    EXPECT_EQ(cpu.iff1, 1);
    EXPECT_EQ(controller.returns, 0) << "RETN does not notify";
}

TEST_F(Z80Test, NmiSignalFollowsValueAndMask) {
    cpu.receive_signal(Z80::SIG_NMI, 0x01, 0x01);
    EXPECT_EQ(cpu.irq_request, 0x80000000u);
    // Value and mask share no bit, which counts as the line going low and withdraws the NMI.
    cpu.receive_signal(Z80::SIG_NMI, 0x01, 0x02);
    EXPECT_EQ(cpu.irq_request, 0u);
    cpu.receive_signal(7, 0x01, 0x01);  // not ours
    EXPECT_EQ(cpu.irq_request, 0u);
}

TEST_F(Z80Test, RetiNotifiesTheControllerOnce) {
    load_code({0xED, 0x4D});
    load(stack_top, {0x00, 0x20});
    cpu.iff2 = 1;
    step();
    EXPECT_EQ(controller.returns, 1);
    EXPECT_EQ(cpu.pc, 0x2000);
    EXPECT_EQ(cpu.iff1, 1);
}

TEST_F(Z80Test, HaltRepeatsUntilAnInterruptStepsPastIt) {
    load_code({0x76});
    cpu.interrupt_mode = 1;
    for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(step(), 4);
    EXPECT_EQ(cpu.pc, code_start);
    EXPECT_EQ(cpu.refresh(), 3);
    EXPECT_EQ(cpu.halted, 1);
    cpu.iff1 = 1;
    cpu.set_interrupt_request(true, true, 1);
    // HALT runs once more, then the acceptance pushes the address after it, so a return does not
    // halt again.
    step();
    EXPECT_EQ(cpu.halted, 0);
    EXPECT_EQ(cpu.pc, 0x0038);
    EXPECT_EQ(ram_word(stack_top - 2), code_start + 1);
}

TEST_F(Z80Test, InstructionAfterEiRunsBeforeTheCheck) {
    load_code({0xFB, 0x00, 0x00});  // EI; NOP; NOP
    cpu.interrupt_mode = 1;
    cpu.set_interrupt_request(true, true, 1);  // latched: waits while interrupts are off
    // A check straight after EI would cost 4 + 7 and push code_start + 1; the NOP runs first, so
    // it is 15 cycles and code_start + 2.
    EXPECT_EQ(step(), 4 + 4 + 7);
    EXPECT_EQ(cpu.pc, 0x0038);
    EXPECT_EQ(ram_word(stack_top - 2), code_start + 2);
}

TEST_F(Z80Test, UnlatchedRequestIsLostWhileDisabledAndLatchedOneWaits) {
    cpu.set_interrupt_request(true, false, 2);
    cpu.set_interrupt_request(true, true, 1);
    step();
    EXPECT_EQ(cpu.irq_request, 0x2u);
    EXPECT_EQ(cpu.irq_latch, 0x2u);
    cpu.set_interrupt_request(false, false, 1);
    EXPECT_EQ(cpu.irq_request, 0u);
    EXPECT_EQ(cpu.irq_latch, 0u);
}

TEST_F(Z80Test, BusRequestDropsTheGrantAndIsAcknowledged) {
    RecordingDevice target;
    cpu.bus_ack_outputs.count = 1;
    cpu.bus_ack_outputs.entries[0] = {&target, 5, 0x04, 0};
    load_code({0xD3, 0x10, 0x00, 0x00});  // OUT (10h),A; NOPs
    // The request arrives in the middle of OUT, which still finishes; the rest of the 228 cycles
    // is given up.
    ports.on_write = [&] { cpu.receive_signal(Z80::SIG_BUS_REQUEST, 1, 1); };
    cpu.execute(228);
    EXPECT_EQ(cpu.pc, code_start + 2) << "nothing runs after the request";
    EXPECT_EQ(cpu.bus_request, 1);
    EXPECT_EQ(cpu.get_executed_cycles(), 0);
    cpu.receive_signal(Z80::SIG_BUS_REQUEST, 0, 1);
    EXPECT_EQ(cpu.bus_request, 0);
    ASSERT_EQ(target.signals.size(), 2u);
    EXPECT_EQ(target.signals[0].id, 5);
    EXPECT_EQ(target.signals[0].value, 0xFFFFFFFFu);
    EXPECT_EQ(target.signals[0].mask, 0x04u);
    EXPECT_EQ(target.signals[1].value, 0u);
}

TEST_F(Z80Test, ResetKeepsRegistersButClearsInterruptState) {
    cpu.set_hl(0x1234);
    cpu.iff1 = cpu.iff2 = 1;
    cpu.interrupt_mode = 2;
    cpu.halted = 1;
    cpu.set_refresh(0x55);
    cpu.set_interrupt_request(true, true, 1);
    // A negative balance is an overrun from an earlier run, and reset() must carry it over.
    cpu.cycles_left = -7;
    cpu.reset();
    EXPECT_EQ(cpu.pc, 0);
    EXPECT_EQ(cpu.refresh(), 0);
    EXPECT_EQ(cpu.iff1 | cpu.iff2 | cpu.interrupt_mode | cpu.halted, 0);
    EXPECT_EQ(cpu.irq_request | cpu.irq_latch, 0u);
    EXPECT_EQ(cpu.hl(), 0x1234);
    EXPECT_EQ(cpu.cycles_left, -7);
}

}  // namespace
