#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "memory_fixture.h"
#include "sound/sound_stream.h"

namespace {

// A real sound stream, so an E008 write shows in the samples it makes.
class MemorySoundTest : public MemoryTest {
protected:
    void SetUp() override {
        MemoryTest::SetUp();
        stream = std::make_unique<SoundStream>(clock, 48000, 4800);
        memory->sound = stream.get();
        memory->timer->sound = stream.get();
        // Counter 0 as a plain tone of count 512, written as the processor would.
        memory->write_memory8(0xE007, 0x36);
        memory->write_memory8(0xE004, 0x00);
        memory->write_memory8(0xE004, 0x02);
    }
    void TearDown() override {
        memory->sound = nullptr;
        memory->timer->sound = nullptr;
    }

    // No sample louder than `limit` and none louder than the one before: what is left of the
    // tone's offset fading through the high-pass.
    bool fading(size_t from, size_t to, int limit) const {
        for (size_t i = from; i < to; ++i) {
            const int level = std::abs(stream->sample_ring[i]);
            if (level > limit || (i > from && level > std::abs(stream->sample_ring[i - 1]))) return false;
        }
        return true;
    }

    std::unique_ptr<SoundStream> stream;
};

TEST_F(MemorySoundTest, GateWriteTakesEffectAtTheInstantOfTheWrite) {
    memory->write_memory8(0xE008, 0x01);
    EXPECT_TRUE(memory->timer->speaker_gate());

    // 10 ms later the gate closes: the tone fills the 480 samples before the write...
    clock.emulated_time_us = 10000;
    memory->write_memory8(0xE018, 0xFE);  // only bit 0 counts; the mirror serves too
    EXPECT_FALSE(memory->timer->speaker_gate());
    int positive = 0, negative = 0;
    for (size_t i = 0; i < 470; ++i) {
        positive += stream->sample_ring[i] > 0;
        negative += stream->sample_ring[i] < 0;
    }
    EXPECT_GT(positive, 200);
    EXPECT_GT(negative, 200);

    // ...and silence follows it, but for the offset the tone's start left in the high-pass.
    clock.emulated_time_us = 20000;
    memory->write_memory8(0xE008, 0x01);
    EXPECT_TRUE(fading(490, 950, 8191 / 4));
}

TEST_F(MemorySoundTest, GateWriteThatChangesNothingLeavesTheSoundAlone) {
    memory->write_memory8(0xE008, 0x01);
    clock.emulated_time_us = 10000;
    memory->write_memory8(0xE008, 0x03);
    EXPECT_EQ(stream->write_position, 0);
}

TEST_F(MemorySoundTest, ResetClosesTheGate) {
    memory->write_memory8(0xE008, 0x01);
    memory->reset();
    EXPECT_FALSE(memory->timer->speaker_gate());
}

}  // namespace
