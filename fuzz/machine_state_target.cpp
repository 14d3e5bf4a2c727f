// A machine's state put back from sections of any content: a good state of the built-in monitor
// with one section's bytes replaced by the input's:
//   byte 0     which section (taken modulo their number)
//   byte 1     bit 0: the picture and the sound ring with it (a state file's kind), else not
//              (a rewind snapshot's kind)
//   the rest   that section's bytes
// What must hold: a state that cannot be put back is refused with a reason and leaves the
// machine as it was; one that is put back runs frames without a fault, and saved again it puts
// back the same machine.
#include <string>
#include <vector>

#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_directory.h"
#include "fuzz/targets.h"
#include "host/headless_machine.h"
#include "host/machine_state.h"

#ifndef BUILTIN_ROM_DIR
#error "BUILTIN_ROM_DIR names the folder of the built-in IPL.ROM and FONT.ROM, with a trailing '/'"
#endif

namespace fuzz {

namespace {

constexpr int frames_after = 3;

// A machine of the built-in monitor a few frames after power-on, and its state of both kinds.
struct Baseline {
    Baseline() {
        Settings settings;
        driver.start(settings);
        for (int frame = 0; frame < 30; ++frame) driver.step();
        full = save_machine_state(driver.machine, true);
        snapshot = save_machine_state(driver.machine, false);
    }
    HeadlessMachine driver{MachinePaths::in(BUILTIN_ROM_DIR)};
    std::vector<StateSection> full;
    std::vector<StateSection> snapshot;
};

bool same(const std::vector<StateSection>& a, const std::vector<StateSection>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].bytes != b[i].bytes) return false;
    }
    return true;
}

}  // namespace

int run_machine_state_input(const uint8_t* bytes, size_t count) {
    static const Baseline baseline;
    ByteReader input(bytes, count);
    const uint8_t which = input.byte();
    const bool full = input.byte() & 1;
    std::vector<StateSection> state = full ? baseline.full : baseline.snapshot;
    StateSection& replaced = state[which % state.size()];
    replaced.bytes.assign(input.rest(), input.rest() + input.rest_size());

    HeadlessMachine driver(MachinePaths::in(BUILTIN_ROM_DIR));
    Settings settings;
    driver.start(settings);
    const std::vector<StateSection> before = save_machine_state(driver.machine, true);
    std::string error;
    std::vector<std::string> notes;
    if (!restore_machine_state(driver.machine, state, full, error, notes)) {
        check(!error.empty(), "a refused state says why");
        check(same(save_machine_state(driver.machine, true), before), "a refused state leaves the machine as it was");
        return 0;
    }
    for (int frame = 0; frame < frames_after; ++frame) driver.step();
    const std::vector<StateSection> after = save_machine_state(driver.machine, true);
    HeadlessMachine again(MachinePaths::in(BUILTIN_ROM_DIR));
    again.start(settings);
    check(restore_machine_state(again.machine, after, true, error, notes), "a state saved after a restore puts back");
    check(same(save_machine_state(again.machine, true), after), "and puts back the same machine");
    return 0;
}

}  // namespace fuzz
