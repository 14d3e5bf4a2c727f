#include "host/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <vector>

#include "tests/support/case_name.h"
#include "host/host_state.h"
#include "platform/headless_platform.h"

namespace {

// A pacer over the headless platform's scripted tick counter, with hooks that record what the
// pacer asked for. The meters are kept out of the way (last update "now") unless a test wants
// them.
class FramePacerTest : public ::testing::Test {
protected:
    static constexpr uint64_t start = 100000;

    void SetUp() override {
        host = HostState{};
        platform::install(&headless);
        headless.ticks = start;
        host.last_meter_time = start;
    }
    void TearDown() override { platform::install(nullptr); }

    FramePacer make_pacer() {
        return FramePacer(headless, {
            .run_frame = [this](bool draw) {
                frames_drawn.push_back(draw);
                return draw && frame_draws_something;
            },
            .feed_sound = [this] { ++sound_feeds; },
            .screen_changed = [this] { ++screen_repaints; },
            .meters_changed = [this] { ++meter_repaints; },
        });
    }

    platform::HeadlessPlatform headless;
    std::vector<bool> frames_drawn;
    bool frame_draws_something = true;
    int sound_feeds = 0;
    int screen_repaints = 0;
    int meter_repaints = 0;
};

// One turn after the given time: how many frames run, how far the pacing base moves, and whether
// the turn sleeps instead. What lies between elapsed and base_advance is kept for the next turn.
struct ElapsedCase {
    const char* name;
    uint64_t elapsed;
    size_t frames;
    uint64_t base_advance;
    bool sleeps;
    friend void PrintTo(const ElapsedCase& c, std::ostream* os) { *os << c.name; }
};

class FramePacerElapsedTest : public FramePacerTest, public ::testing::WithParamInterface<ElapsedCase> {};

TEST_P(FramePacerElapsedTest, TurnsElapsedTimeIntoFrames) {
    const ElapsedCase& c = GetParam();
    FramePacer pacer = make_pacer();
    headless.ticks = start + c.elapsed;

    pacer.turn();

    EXPECT_EQ(frames_drawn.size(), c.frames);
    EXPECT_EQ(pacer.pacing_base, start + c.base_advance);
    // Only frames that run move the pattern on; time that is dropped does not.
    EXPECT_EQ(pacer.pattern_index, c.frames % 8);
    // A turn with nothing to do sleeps, which moves the scripted counter by one millisecond.
    EXPECT_EQ(headless.ticks, start + c.elapsed + (c.sleeps ? 1 : 0));
    // Sound is fed once per working turn however many frames it ran, and even if it ran none
    // because the time was dropped.
    EXPECT_EQ(sound_feeds, c.sleeps ? 0 : 1);
    EXPECT_EQ(host.frames_emulated, static_cast<int32_t>(c.frames));
}

// The pattern mixes entries of 16 and 17 ms: the first two make 33 and the first seven 116. A long
// delay is mostly dropped, not caught up: of 300 ms, 250 are discarded, 16 + 17 + 16 = 49 run as
// three frames, and 1 ms is left, so the base moves by 299.
INSTANTIATE_TEST_SUITE_P(
    Pattern, FramePacerElapsedTest,
    ::testing::Values(ElapsedCase{"OneShortOfTheFirstEntry", 15, 0, 0, true},
                      ElapsedCase{"ExactlyDue", 16, 1, 16, false},
                      ElapsedCase{"SecondEntryIs17", 32, 1, 16, false},
                      ElapsedCase{"TwoEntries", 33, 2, 33, false},
                      ElapsedCase{"SevenEntriesEightKept", 124, 7, 116, false},
                      ElapsedCase{"WholeBlocksDroppedNoFrame", 1000, 0, 1000, false},
                      ElapsedCase{"OneFrameFourKept", 1020, 1, 1016, false},
                      ElapsedCase{"ThreeFramesAfterTheBlocks", 300, 3, 299, false}),
    CaseName());

TEST_F(FramePacerTest, PatternRepeatsEveryEightFramesOver133Milliseconds) {
    FramePacer pacer = make_pacer();
    // One turn per millisecond, as a loop that keeps up would take them. 399 ms is three rounds of
    // 133, so 3 x 8 = 24 frames, with no time lost or gained.
    for (uint64_t ms = 1; ms <= 133 * 3; ++ms) {
        headless.ticks = start + ms;
        pacer.turn();
    }
    EXPECT_EQ(frames_drawn.size(), 24u);
    EXPECT_EQ(pacer.pacing_base, start + 133 * 3);
}

// Whether to draw is decided once from the frame count before the step and then holds for all its
// frames. With a skip of 2, a count of 5 draws all six and a count of 4 none; deciding per frame
// would alternate. The screen is repainted once for the step, not once per frame.
TEST_F(FramePacerTest, FrameSkipPhaseIsTakenOncePerStep) {
    struct Case {
        int32_t frames_emulated;
        bool draws;
    };
    for (Case c : {Case{5, true}, Case{4, false}}) {
        SCOPED_TRACE(c.frames_emulated);
        frames_drawn.clear();
        screen_repaints = 0;
        host.screen_updates = 0;
        host.frame_skip = 2;
        host.frames_emulated = c.frames_emulated;
        headless.ticks = start;
        // Built anew with the clock back at start; the pacer of the previous case has already
        // moved its base on.
        FramePacer pacer = make_pacer();
        headless.ticks = start + 100;  // six frames owed

        pacer.turn();

        ASSERT_EQ(frames_drawn.size(), 6u);
        for (bool draw : frames_drawn) EXPECT_EQ(draw, c.draws);
        EXPECT_EQ(screen_repaints, c.draws ? 1 : 0);
        EXPECT_EQ(host.screen_updates, c.draws ? 1 : 0);
    }
}

TEST_F(FramePacerTest, AStepThatDrewNothingLeavesTheScreenAlone) {
    frame_draws_something = false;
    FramePacer pacer = make_pacer();
    headless.ticks = start + 16;
    pacer.turn();
    EXPECT_EQ(frames_drawn.size(), 1u);
    EXPECT_EQ(screen_repaints, 0);
    EXPECT_EQ(host.screen_updates, 0);
}

// The origin is tick 0, so the first reading covers all 5 seconds: 300 frames give 60 per second,
// which is 100 percent, and 150 screen updates give 30. Both counts then return to 0 for the next
// period.
TEST_F(FramePacerTest, MetersAreFirstComputedOverTheTimeSinceTheOriginThenEveryTwoSeconds) {
    host.last_meter_time = 0;
    host.frames_emulated = 300;
    host.screen_updates = 150;
    headless.ticks = 5000;
    FramePacer pacer = make_pacer();

    pacer.turn();  // nothing due yet: the meters alone
    EXPECT_DOUBLE_EQ(host.cpu_percent, 100.0);  // 300 frames in 5 s is 60 per second
    EXPECT_DOUBLE_EQ(host.fps, 30.0);
    EXPECT_EQ(host.last_meter_time, 5000u);
    EXPECT_EQ(meter_repaints, 1);
    EXPECT_EQ(host.frames_emulated, 0);
    EXPECT_EQ(host.screen_updates, 0);

    // The period has to be exceeded, not just reached.
    headless.ticks = 7000;  // exactly 2000 ms later: not yet
    pacer.turn();
    EXPECT_EQ(meter_repaints, 1);
    EXPECT_EQ(host.last_meter_time, 5000u);

    headless.ticks = 7001;
    pacer.turn();
    EXPECT_EQ(meter_repaints, 2);
    EXPECT_EQ(host.last_meter_time, 7001u);
}

TEST_F(FramePacerTest, StillScreenShowsNoRepaintsAtFullSpeed) {
    frame_draws_something = false;
    FramePacer pacer = make_pacer();
    // 2001 ms is the shortest run that passes the two-second limit, so the meters change exactly
    // once.
    for (uint64_t ms = 1; ms <= 2001; ++ms) {
        headless.ticks = start + ms;
        pacer.turn();
    }
    EXPECT_EQ(meter_repaints, 1);
    EXPECT_DOUBLE_EQ(host.fps, 0.0);
    // 15 rounds of 133 ms give 120 frames in 2.001 s, about 59.97 per second or 99.95 percent,
    // hence the tolerance.
    EXPECT_NEAR(host.cpu_percent, 100.0, 0.5);
}

TEST_F(FramePacerTest, RunHandlesEveryWaitingMessageBeforeLookingAtTheClock) {
    FramePacer pacer = make_pacer();
    headless.ticks = start + 16;
    int messages = 3;
    std::vector<size_t> frames_seen_by_message;
    int code = pacer.run([&]() -> FramePacer::MessageTurn {
        frames_seen_by_message.push_back(frames_drawn.size());
        if (messages > 0) {
            --messages;
            return {FramePacer::MessageTurn::handled};
        }
        if (!frames_drawn.empty()) return {FramePacer::MessageTurn::quit, 7};
        return {};
    });
    EXPECT_EQ(code, 7);
    // The first three calls are handled messages and the fourth finds none waiting. Only then does
    // the pacer look at the clock and run the frame that is due, which the fifth call sees before
    // it quits with 7.
    EXPECT_EQ(frames_seen_by_message, (std::vector<size_t>{0, 0, 0, 0, 1}));
}

TEST_F(FramePacerTest, StopEndsTheLoopWithoutRunningTheFramesStillOwed) {
    FramePacer pacer(headless, {
        .run_frame = [&](bool draw) {
            frames_drawn.push_back(draw);
            pacer.stop();
            return false;
        },
        .feed_sound = [this] { ++sound_feeds; },
        .screen_changed = {},
        .meters_changed = {},
    });
    headless.ticks = start + 100;
    EXPECT_EQ(pacer.run([] { return FramePacer::MessageTurn{}; }), 0);
    EXPECT_EQ(frames_drawn.size(), 1u);
    EXPECT_EQ(sound_feeds, 1);
}

// The clock stays at start, where turn() would run nothing. With a skip of 4 the count of 3 draws
// and the following 4 does not, so one of the two steps repaints.
TEST_F(FramePacerTest, UnpacedStepRunsOneFrameWhateverTheClock) {
    host.frame_skip = 4;
    host.frames_emulated = 3;
    FramePacer pacer = make_pacer();
    pacer.unpaced_step();
    pacer.unpaced_step();
    EXPECT_EQ(frames_drawn, (std::vector<bool>{true, false}));
    EXPECT_EQ(sound_feeds, 2);
    EXPECT_EQ(screen_repaints, 1);
    // Unpaced frames do not use up paced time.
    EXPECT_EQ(pacer.pacing_base, start);
}

// Between frames the loop sleeps until the next one is due, in one wait rather than in steps.
TEST_F(FramePacerTest, WaitsUntilTheNextFrameIsDue) {
    FramePacer pacer = make_pacer();
    headless.ticks = start + 5;
    pacer.turn();
    EXPECT_TRUE(frames_drawn.empty());
    EXPECT_EQ(headless.ticks, start + 16) << "one wait to the frame's time";
    pacer.turn();
    EXPECT_EQ(frames_drawn.size(), 1u);
}

// Paused: no frame runs however long it lasts, the loop sleeps, and on resuming nothing is owed.
TEST_F(FramePacerTest, PauseRunsNoFramesAndResumingOwesNone) {
    FramePacer pacer = make_pacer();
    pacer.set_paused(true);
    for (int turn = 0; turn < 10; ++turn) pacer.turn();
    EXPECT_TRUE(frames_drawn.empty());
    EXPECT_EQ(headless.ticks, start + 10 * FramePacer::paused_wait_ms) << "each turn a long sleep";

    pacer.step_one_frame();
    EXPECT_EQ(frames_drawn, std::vector<bool>{true}) << "a single step while paused, drawn";
    pacer.set_paused(false);
    headless.ticks += 16;
    pacer.turn();
    EXPECT_EQ(frames_drawn.size(), 2u) << "one frame due, not the five seconds paused";
    pacer.step_one_frame();
    EXPECT_EQ(frames_drawn.size(), 2u) << "stepping is for a paused machine";
}

// Warping: a frame every turn whatever the clock says, drawn at most every 16 ms, the sound fed
// each time; leaving warp owes nothing.
TEST_F(FramePacerTest, WarpRunsFlatOutAndDrawsAtMostSixtyTimesASecond) {
    FramePacer pacer = make_pacer();
    pacer.set_warp(true);
    for (int turn = 0; turn < 10; ++turn) pacer.turn();
    headless.ticks += 16;
    for (int turn = 0; turn < 10; ++turn) pacer.turn();
    EXPECT_EQ(frames_drawn.size(), 20u);
    EXPECT_EQ(std::count(frames_drawn.begin(), frames_drawn.end(), true), 2);
    EXPECT_EQ(sound_feeds, 20);
    pacer.set_warp(false);
    pacer.turn();
    EXPECT_EQ(frames_drawn.size(), 20u) << "no frames owed for the time warped";
}

}  // namespace
