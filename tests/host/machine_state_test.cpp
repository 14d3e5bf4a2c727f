// A state saved at frame N and restored into a fresh machine runs on exactly as the machine it
// was taken from: after M more frames both hold the same memory, registers, screen and sound,
// for a table of programs that exercise each part of the machine.
#include "host/machine_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/headless_machine.h"
#include "tests/host/monitor_typing.h"
#include "tests/support/case_name.h"
#include "tests/support/recording_events.h"
#include "tests/support/temporary_directory.h"
#include "tests/tape/tape_fixture.h"

namespace {

namespace fs = std::filesystem;

struct RoundTrip {
    const char* name;
    std::string monitor_rom;  // the program run as IPL.ROM
    bool read_tape;
    bool save_tape;
    std::vector<HeadlessKey> keys;
    int frames_before;
    int frames_after;
    bool between_header_and_data = false;  // the save point waits for a header without its data yet
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

// Keys from frame `from` on, counted from there.
std::vector<HeadlessKey> keys_from(const std::vector<HeadlessKey>& keys, int64_t from) {
    std::vector<HeadlessKey> later;
    for (HeadlessKey key : keys) {
        if (key.frame < from) continue;
        key.frame -= from;
        later.push_back(key);
    }
    return later;
}

class MachineStateTest : public ::testing::TestWithParam<RoundTrip> {
protected:
    void SetUp() override {
        ASSERT_FALSE(directory.path.empty());
        fs::copy_file(GetParam().monitor_rom, directory.path / "IPL.ROM");
        fs::copy_file(BUILTIN_FONT, directory.path / "FONT.ROM");
        directory.write("read.mzt", tape_image({TapeRecord{.name = "DATA", .load_address = 0x3000, .data = {0xA1, 2, 3}}}));
    }

    std::unique_ptr<HeadlessMachine> machine_with(const std::vector<HeadlessKey>& keys, std::vector<int16_t>& samples) {
        auto driver = std::make_unique<HeadlessMachine>(MachinePaths::in(directory.path.string() + "/"));
        Settings settings;
        driver->start(settings);
        if (GetParam().read_tape) driver->machine.memory->tape.insert_read_tape(directory.file("read.mzt"));
        if (GetParam().save_tape) driver->machine.memory->tape.insert_save_tape(directory.file("save.mzt"));
        driver->set_keys(keys);
        driver->machine.sound->sample_tap = [&samples](const int16_t* from, size_t count) {
            samples.insert(samples.end(), from, from + count);
        };
        return driver;
    }

    TemporaryDirectory directory;
};

TEST_P(MachineStateTest, RestoredRunsOnAsTheOriginal) {
    const RoundTrip& c = GetParam();
    std::vector<int16_t> ignored;
    std::vector<int16_t> original_samples;
    std::unique_ptr<HeadlessMachine> original = machine_with(c.keys, ignored);
    int frames_before = 0;
    for (; frames_before < c.frames_before; ++frames_before) original->step();
    for (; c.between_header_and_data && directory.read("save.mzt").size() % (128 + 1024) != 128; ++frames_before) {
        ASSERT_LT(frames_before, 600) << "no header came";
        original->step();
    }
    const std::vector<StateSection> saved = save_machine_state(original->machine, true);
    const std::vector<uint8_t> tape_at_saving = directory.read("save.mzt");
    original->machine.sound->sample_tap = [&](const int16_t* from, size_t count) {
        original_samples.insert(original_samples.end(), from, from + count);
    };
    for (int frame = 0; frame < c.frames_after; ++frame) original->step();
    const std::vector<StateSection> expected = save_machine_state(original->machine, true);
    const std::vector<uint8_t> tape_at_end = directory.read("save.mzt");
    if (c.save_tape) {
        EXPECT_GT(tape_at_end.size(), tape_at_saving.size()) << "saving went on after the save point";
    }
    original.reset();

    // The save tape as it was at the save point, for the restored machine to write on.
    if (c.save_tape) directory.write("save.mzt", tape_at_saving);
    std::vector<int16_t> restored_samples;
    std::unique_ptr<HeadlessMachine> restored = machine_with(keys_from(c.keys, frames_before), restored_samples);
    std::string error;
    std::vector<std::string> notes;
    ASSERT_TRUE(restore_machine_state(restored->machine, saved, true, error, notes)) << error;
    EXPECT_TRUE(notes.empty());
    for (int frame = 0; frame < c.frames_after; ++frame) restored->step();

    const std::vector<StateSection> got = save_machine_state(restored->machine, true);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(got[i].bytes == expected[i].bytes) << "section " << got[i].id;
    }
    EXPECT_TRUE(restored_samples == original_samples) << "the sound after the save point";
    EXPECT_EQ(directory.read("save.mzt"), tape_at_end);
}

// The monitor's save point, at frame 70, comes inside the typing.
INSTANTIATE_TEST_SUITE_P(
    Programs, MachineStateTest,
    ::testing::Values(RoundTrip{"MonitorTyping", BUILTIN_IPL, false, false, monitor_dump_typed(50), 70, 120},
                      RoundTrip{"Tone", HOST_PROGRAM_DIR "tone.bin", false, false, {}, 37, 100},
                      RoundTrip{"CounterZeroRewritten", SOUND_PROGRAM_DIR "count_rewrite.bin", false, false, {}, 41, 60},
                      RoundTrip{"ModeToggling", SOUND_PROGRAM_DIR "mode_toggle.bin", false, false, {}, 23, 60},
                      RoundTrip{"ReadingTheTape", DESKTOP_PROGRAM_DIR "tapeloop.bin", true, false, {}, 33, 90},
                      // Saved in the header block's bytes, restored, read on to the end.
                      RoundTrip{"ReadingTheSignal", TAPE_PROGRAM_DIR "signal_load.bin", true, false, {}, 700, 500},
                      RoundTrip{"InTheMiddleOfASave", DESKTOP_PROGRAM_DIR "saveloop.bin", false, true, {}, 45, 150, true}),
    CaseName());

}  // namespace

namespace {

// A state that cannot be put back is refused with its reason, and the running machine stays
// exactly as it was.
struct BadState {
    const char* name;
    std::function<void(std::vector<StateSection>&)> damage;
    std::string error;
};

void PrintTo(const BadState& c, std::ostream* os) { *os << c.name; }

StateSection& section(std::vector<StateSection>& sections, uint32_t id) {
    return *std::find_if(sections.begin(), sections.end(), [id](const StateSection& s) { return s.id == id; });
}

class BadStateTest : public ::testing::TestWithParam<BadState> {};

TEST_P(BadStateTest, IsRefusedAndTheMachineKeepsItsOwn) {
    TemporaryDirectory directory;
    fs::copy_file(BUILTIN_IPL, directory.path / "IPL.ROM");
    HeadlessMachine donor(MachinePaths::in(directory.path.string() + "/"));
    HeadlessMachine running(MachinePaths::in(directory.path.string() + "/"));
    Settings settings;
    donor.start(settings);
    running.start(settings);
    for (int frame = 0; frame < 30; ++frame) donor.step();
    for (int frame = 0; frame < 70; ++frame) running.step();
    std::vector<StateSection> state = save_machine_state(donor.machine, true);
    GetParam().damage(state);
    const std::vector<StateSection> before = save_machine_state(running.machine, true);

    std::string error;
    std::vector<std::string> notes;
    EXPECT_FALSE(restore_machine_state(running.machine, state, true, error, notes));
    EXPECT_EQ(error, GetParam().error);
    const std::vector<StateSection> after = save_machine_state(running.machine, true);
    for (size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(after[i].bytes == before[i].bytes) << "section " << before[i].id;
}

INSTANTIATE_TEST_SUITE_P(
    Damages, BadStateTest,
    ::testing::Values(
        BadState{"MissingSection",
                 [](auto& s) { s.erase(std::find_if(s.begin(), s.end(), [](auto& x) { return x.id == SECTION_KEYBOARD; })); },
                 "the state has no keyboard section"},
        BadState{"TwiceTheSameSection", [](auto& s) { s.push_back(section(s, SECTION_SOUND)); },
                 "the state has two sound sections"},
        BadState{"SectionCutShort", [](auto& s) { section(s, SECTION_MEMORY).bytes.pop_back(); },
                 "the state's memory section cannot be read"},
        BadState{"SectionTooLong", [](auto& s) { section(s, SECTION_PROCESSOR).bytes.push_back(0); },
                 "the state's processor section cannot be read"},
        BadState{"UnknownClockRate", [](auto& s) { section(s, SECTION_CLOCK).bytes[0] ^= 0x01; },
                 "the state's clock section cannot be read"},
        // The rate, then the time in microseconds: one beyond what nanoseconds can hold.
        BadState{"TimeBeyondNanoseconds", [](auto& s) { section(s, SECTION_CLOCK).bytes[4 + 7] = 0x40; },
                 "the state's clock section cannot be read"},
        // Counter 0's period of 0 would divide by zero.
        BadState{"CounterPeriodOfZero",
                 [](auto& s) {
                     auto& bytes = section(s, SECTION_TIMER).bytes;
                     // mode to latched_count: 13 bytes; since, start: 16; out_before, held, run: 4;
                     // remaining: 8; counting: 1; then the count.
                     std::fill_n(bytes.begin() + 13 + 16 + 4 + 8 + 1, 8, uint8_t{0});
                 },
                 "the state's timer section cannot be read"},
        BadState{"NotABoolean", [](auto& s) { section(s, SECTION_DISPLAY).bytes[0] = 7; },
                 "the state's display section cannot be read"}),
    CaseName());

}  // namespace
