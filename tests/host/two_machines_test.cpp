// Two machines in one process are two machines: each keeps its own time, sound and screen, on
// different programs at different clock rates, frame for frame side by side, and destroying one
// leaves the other exactly as if it had run alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/headless_machine.h"
#include "tests/host/monitor_typing.h"
#include "tests/support/temporary_directory.h"

namespace {

// What a run shows from outside: the time, every sample synthesised and the picture.
struct Outcome {
    int64_t time_us = 0;
    std::vector<int16_t> samples;
    std::vector<uint32_t> pixels;
    uint16_t pc = 0;

    bool operator==(const Outcome&) const = default;
};

class MachineRun {
public:
    MachineRun(const std::string& folder, bool slow_clock, const std::vector<HeadlessKey>& keys)
        : driver(std::make_unique<HeadlessMachine>(MachinePaths::in(folder))) {
        Settings settings;
        settings.clock_digit = slow_clock ? '1' : '0';
        driver->start(settings);
        driver->set_keys(keys);
        driver->machine.sound->sample_tap = [this](const int16_t* samples, size_t count) {
            outcome.samples.insert(outcome.samples.end(), samples, samples + count);
        };
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) driver->step();
    }
    Outcome result() {
        const Machine& machine = driver->machine;
        outcome.time_us = machine.clock.now_us();
        outcome.pixels.assign(machine.display->pixels(), machine.display->pixels() + DISPLAY::width * DISPLAY::height);
        outcome.pc = machine.cpu->pc;
        return outcome;
    }
    void end() { driver.reset(); }

private:
    std::unique_ptr<HeadlessMachine> driver;
    Outcome outcome;
};

class TwoMachinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(directory.path.empty());
        // The built-in monitor, typed at; and a program of ours that plays a tone, at 2 MHz.
        for (const char* name : {"monitor", "tone"}) std::filesystem::create_directory(directory.path / name);
        std::filesystem::copy_file(BUILTIN_IPL, directory.path / "monitor" / "IPL.ROM");
        std::filesystem::copy_file(PROGRAM_DIR "tone.bin", directory.path / "tone" / "IPL.ROM");
        for (const char* name : {"monitor", "tone"}) {
            std::filesystem::copy_file(BUILTIN_FONT, directory.path / name / "FONT.ROM");
        }
    }
    std::string folder(const char* name) const { return (directory.path / name).string() + "/"; }

    TemporaryDirectory directory;
};

TEST_F(TwoMachinesTest, EachRunsAsIfAloneAndOutlivesTheOther) {
    constexpr int together = 150;
    constexpr int after = 150;
    MachineRun monitor_alone(folder("monitor"), false, monitor_dump_typed(60));
    monitor_alone.frames(together + after);
    const Outcome monitor_expected = monitor_alone.result();
    monitor_alone.end();
    MachineRun tone_alone(folder("tone"), true, {});
    tone_alone.frames(together);
    const Outcome tone_expected = tone_alone.result();
    tone_alone.end();

    MachineRun monitor(folder("monitor"), false, monitor_dump_typed(60));
    MachineRun tone(folder("tone"), true, {});
    for (int frame = 0; frame < together; ++frame) {
        monitor.frames(1);
        tone.frames(1);
    }
    EXPECT_TRUE(tone.result() == tone_expected) << "the tone machine beside the monitor";
    tone.end();
    monitor.frames(after);
    const Outcome monitor_got = monitor.result();

    EXPECT_EQ(monitor_got.time_us, monitor_expected.time_us);
    EXPECT_EQ(monitor_got.pc, monitor_expected.pc);
    EXPECT_TRUE(monitor_got.samples == monitor_expected.samples) << "the monitor's sound";
    EXPECT_TRUE(monitor_got.pixels == monitor_expected.pixels) << "the monitor's screen";
    // The runs did something worth comparing: a dump on the screen, a tone in the samples.
    EXPECT_NE(monitor_expected.pixels, Outcome{}.pixels);
    EXPECT_EQ(tone_expected.time_us, int64_t{together} * 262 * 64) << "128 cycles a line at 2 MHz";
    EXPECT_TRUE(std::any_of(tone_expected.samples.begin(), tone_expected.samples.end(), [](int16_t s) { return s != 0; }));
}

}  // namespace
