// Stepping back through the last frames: each step gives the machine as it was a frame
// earlier, the ring keeps only so many and holds far less than whole copies would.
#include "host/rewind_ring.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "host/headless_machine.h"
#include "host/machine_state.h"
#include "tests/support/temporary_directory.h"

namespace {

class RewindRingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(directory.path.empty());
        std::filesystem::copy_file(BUILTIN_IPL, directory.path / "IPL.ROM");
        std::filesystem::copy_file(BUILTIN_FONT, directory.path / "FONT.ROM");
        driver = std::make_unique<HeadlessMachine>(MachinePaths::in(directory.path.string() + "/"));
        Settings settings;
        driver->start(settings);
        // Typing keeps the screen and the memory changing from frame to frame.
        std::vector<uint8_t> letters;
        for (int letter = 0; letter < 34; ++letter) letters.push_back(static_cast<uint8_t>('A' + letter % 26));
        driver->set_keys(typed_keys(0, letters));
    }
    // What a rewind snapshot holds of the machine now.
    std::vector<StateSection> now() { return save_machine_state(driver->machine, false); }

    TemporaryDirectory directory;
    std::unique_ptr<HeadlessMachine> driver;
};

TEST_F(RewindRingTest, EachStepBackGivesTheFrameBefore) {
    RewindRing ring(1000);
    std::vector<std::vector<StateSection>> frames;
    for (int frame = 0; frame < 120; ++frame) {
        driver->step();
        ring.push(driver->machine);
        frames.push_back(now());
    }
    EXPECT_EQ(ring.size(), 120u);
    for (int back = 118; back >= 100; --back) {
        ASSERT_TRUE(ring.step_back(driver->machine));
        const std::vector<StateSection> got = now();
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_TRUE(got[i].bytes == frames[static_cast<size_t>(back)][i].bytes) << "frame " << back << ", section " << got[i].id;
        }
    }
    // Going on from there and coming back lands on the new frames, not the ones let go.
    driver->step();
    ring.push(driver->machine);
    const std::vector<StateSection> after = now();
    driver->step();
    ring.push(driver->machine);
    ASSERT_TRUE(ring.step_back(driver->machine));
    EXPECT_TRUE(now()[2].bytes == after[2].bytes);
}

TEST_F(RewindRingTest, KeepsItsCapacityAndLittleMemory) {
    RewindRing ring(50);
    for (int frame = 0; frame < 120; ++frame) {
        driver->step();
        ring.push(driver->machine);
    }
    EXPECT_EQ(ring.size(), 50u);
    size_t steps = 0;
    while (ring.step_back(driver->machine)) ++steps;
    EXPECT_EQ(steps, 49u) << "back to the oldest kept, and no further";

    RewindRing long_ring(1000);
    size_t one_snapshot = 0;
    for (int frame = 0; frame < 300; ++frame) {
        driver->step();
        long_ring.push(driver->machine);
        if (frame == 0) one_snapshot = long_ring.memory_bytes();
    }
    EXPECT_LT(long_ring.memory_bytes(), 20 * one_snapshot) << "300 frames in far less than 300 copies";
}

}  // namespace
