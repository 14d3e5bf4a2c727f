// The main window's rules for the sound stream: resuming after menus and dialogs, and the
// wave output's buffer-done notices.
#include "sound/sound_control.h"

#include <gtest/gtest.h>

#include "tests/sound/sound_fixture.h"

namespace {

// The functions under test reach the stream through host.sound, a plain pointer to the stream the
// base fixture owns. A test that calls reopen() must set it again.
class SoundControlTest : public SoundStreamTest {
protected:
    void SetUp() override {
        // The base goes first: it resets host and creates the stream.
        SoundStreamTest::SetUp();
        host.sound = stream.get();
    }
};

// Only the digit '1' keeps the sound muted; any other character tried here, even 'x', counts as
// not muted.
struct ResumeCase {
    uint8_t mute_digit;
    int32_t muted_after;
};

class ResumeSound : public SoundControlTest, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(ResumeSound, UnmutesUnlessTheUserMuted) {
    host.settings.mute_digit = GetParam().mute_digit;
    stream->mute();
    resume_sound();
    EXPECT_EQ(stream->muted, GetParam().muted_after);
}

INSTANTIATE_TEST_SUITE_P(Digits, ResumeSound,
                         ::testing::Values(ResumeCase{'0', 0}, ResumeCase{'1', 1}, ResumeCase{'x', 0}),
                         [](const auto& info) { return std::string("MuteDigit_") + char(info.param.mute_digit); });

TEST_F(SoundControlTest, WithoutAStreamNothingHappens) {
    host.sound = nullptr;
    resume_sound();
    on_wave_buffer_done();
    EXPECT_EQ(host.sound_buffers_played, 0);
}

TEST_F(SoundControlTest, EveryBufferDoneNoticeRefillsAndCountsOnePlayedBuffer) {
    // The line is high from time 0, so the first block generated already carries sound.
    line.set(0, 1.0);
    generate_at(0);
    for (int i = 1; i <= 10; ++i) {
        // The block is completed in the ring before the buffer ends, so the refill finds it there.
        generate_at(int64_t{i} * BLOCK);
        ASSERT_TRUE(output.play_next_buffer());
        platform::Message message;
        while (output.get_message(message)) {
            if (message.id == platform::MM_WOM_DONE) on_wave_buffer_done();
        }
    }
    EXPECT_EQ(host.sound_buffers_played, 10);
    // Each notice queues one buffer for the one played, so the queue stays two deep and sound
    // comes out two buffers, 9600 samples, late.
    EXPECT_EQ(output.wave_queue.size(), 2u);
    ASSERT_EQ(output.wave_played.size(), 10u * BLOCK);
    EXPECT_EQ(output.wave_played[2 * BLOCK], 8191) << "the third buffer carries the first block of sound";
}

}  // namespace
