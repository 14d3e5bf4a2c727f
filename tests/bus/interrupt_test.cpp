/*
 * Feeds signals to an interrupt line and counts the requests that reach a recording device in
 * place of the processor. Each parameterised case plays a list of signals and compares the total,
 * while the two plain tests look at the input fields directly, after a reset and with no target
 * linked.
 */
#include "bus/interrupt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/recording_device.h"

namespace {

using Signal = RecordingDevice::Signal;

struct LineCase {
    std::string name;
    bool reset_first;
    std::vector<Signal> signals;
    size_t expected_requests;
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class InterruptLine : public ::testing::TestWithParam<LineCase> {
protected:
    INTERRUPT line;
    RecordingDevice processor;
};

TEST_P(InterruptLine, RaisesWhileBothInputsHold) {
    line.target = &processor;
    // Skipping the reset leaves the enable input as constructed, and the case that does so expects
    // its request to be held back.
    if (GetParam().reset_first) line.reset();
    for (const Signal& signal : GetParam().signals) line.receive_signal(signal.id, signal.value, signal.mask);
    EXPECT_EQ(processor.requests.size(), GetParam().expected_requests);
    for (const RecordingDevice::Request& request : processor.requests) {
        EXPECT_EQ(request, (RecordingDevice::Request{true, true, 1}));
    }
    EXPECT_EQ(line.acknowledge_interrupt(), 0u);
}

// ValueIsMasked sends 0x10 under mask 1, which leaves 0, so nothing is raised. In
// AnySignalReRaises, signal 5 changes neither input yet raises again, giving 3. In
// DisableBlocksUntilEnabled, the two blocked requests leave one input set, so enabling raises
// once.
INSTANTIATE_TEST_SUITE_P(
    Signals, InterruptLine,
    ::testing::Values(LineCase{"OneRequest", true, {{0, 0xFFFFFFFF, 1}}, 1},
                      LineCase{"ValueIsMasked", true, {{0, 0x10, 1}}, 0},
                      LineCase{"AnySignalReRaises", true, {{0, 0xFFFFFFFF, 1}, {5, 0, 0}, {0, 0xFFFFFFFF, 1}}, 3},
                      LineCase{"RequestClearedStopsRaising", true, {{0, 1, 1}, {0, 0, 1}, {5, 0, 0}}, 1},
                      LineCase{"DisableBlocksUntilEnabled", true,
                               {{1, 0, 1}, {0, 0xFFFFFFFF, 1}, {0, 0xFFFFFFFF, 1}, {1, 1, 1}}, 1},
                      LineCase{"DisabledBeforeFirstReset", false, {{0, 0xFFFFFFFF, 1}}, 0}),
    CaseName());

TEST(Interrupt, ResetSetsEnableAndClearsRequest) {
    INTERRUPT line;
    line.request_input = 1;
    line.reset();
    EXPECT_EQ(line.request_input, 0);
    EXPECT_EQ(line.enable_input, 1);
}

TEST(Interrupt, UnlinkedLineIgnoresRequests) {
    // No target is assigned, so the request has nowhere to go but must still be stored.
    INTERRUPT line;
    line.reset();
    line.receive_signal(INTERRUPT::SIG_INT_REQUEST, 1, 1);
    EXPECT_EQ(line.request_input, 1);
}

}  // namespace
