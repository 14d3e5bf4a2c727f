#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "memory_fixture.h"
#include "platform/headless_platform.h"
#include "sound/sound_stream.h"

namespace {

// A real sound stream on a headless platform, so an E008 write shows in the samples it makes.
class MemorySoundTest : public MemoryTest {
protected:
    void SetUp() override {
        MemoryTest::SetUp();
        platform::install(&headless);
        host.sample_ring.assign(6 * static_cast<size_t>(host.buffer_samples), 0);
        stream = std::make_unique<SoundStream>();
        memory->sound = stream.get();
        memory->timer->count0 = 512;
    }
    void TearDown() override {
        memory->sound = nullptr;
        stream.reset();
        platform::install(nullptr);
    }

    bool all_silent(size_t from, size_t to) const {
        for (size_t i = from; i < to; ++i) {
            if (host.sample_ring[i] != 0) return false;
        }
        return true;
    }

    platform::HeadlessPlatform headless;
    std::unique_ptr<SoundStream> stream;
};

TEST_F(MemorySoundTest, GateWriteTakesEffectAtTheInstantOfTheWrite) {
    memory->write_memory8(0xE008, 0x01);
    EXPECT_EQ(stream->gate, 1);
    EXPECT_EQ(stream->tone_count, 512);

    // 10 ms later the gate closes: the tone fills the 480 samples before the write...
    host.emulated_time_us = 10000;
    memory->write_memory8(0xE018, 0xFE);  // only bit 0 counts; the mirror serves too
    EXPECT_EQ(stream->gate, 0);
    int positive = 0, negative = 0;
    for (size_t i = 0; i < 470; ++i) {
        positive += host.sample_ring[i] > 0;
        negative += host.sample_ring[i] < 0;
    }
    EXPECT_GT(positive, 200);
    EXPECT_GT(negative, 200);

    // ...and silence follows it.
    host.emulated_time_us = 20000;
    memory->write_memory8(0xE008, 0x00);
    EXPECT_TRUE(all_silent(490, 950));
}

TEST_F(MemorySoundTest, ResetClosesTheGate) {
    stream->gate = 1;
    memory->reset();
    EXPECT_EQ(stream->gate, 0);
}

}  // namespace
