// The wave output over SDL2 with SDL's own test drivers: "dummy" plays into nothing in real
// time, "disk" records the stream it plays to a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/desktop/sdl_wave_output.h"
#include "tests/support/temporary_directory.h"

namespace {

using platform::WaveBuffer;
using platform::WaveResult;

constexpr platform::WaveFormat FORMAT{1, 48000, 16};
constexpr size_t SHORT_BUFFER = 4800;   // 0.1 s
constexpr size_t LONG_BUFFER = 480000;  // 10 s: never finishes within a test

class WaveOutputTest : public ::testing::Test {
protected:
    void use_driver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }

    WaveBuffer& buffer(size_t samples, int16_t first_value = 1) {
        data.emplace_back(samples);
        for (size_t i = 0; i < samples; ++i) data.back()[i] = static_cast<int16_t>(first_value + i);
        WaveBuffer& header = headers.emplace_back();
        header.data = data.back().data();
        header.length_bytes = static_cast<uint32_t>(samples * 2);
        return header;
    }

    bool queue(WaveBuffer& header) { return output.prepare(header) && output.write(header); }

    // The buffers handed back until `count` have come or a few seconds have passed.
    std::vector<WaveBuffer*> wait_for_returns(size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (returned.size() < count && std::chrono::steady_clock::now() < deadline) {
            take();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return returned;
    }

    void take() {
        output.take_finished([this](WaveBuffer& finished) { returned.push_back(&finished); });
    }

    platform::desktop::SdlWaveOutput output{"Pellanvortix test"};
    std::deque<std::vector<int16_t>> data;
    std::deque<WaveBuffer> headers;
    std::vector<WaveBuffer*> returned;
};

TEST_F(WaveOutputTest, BuffersComeBackInTheOrderWrittenEachOnceAndMarkedDone) {
    use_driver("dummy");
    ASSERT_TRUE(output.open(FORMAT));
    WaveBuffer& first = buffer(SHORT_BUFFER);
    WaveBuffer& second = buffer(SHORT_BUFFER);
    WaveBuffer& third = buffer(SHORT_BUFFER);
    for (WaveBuffer* header : {&first, &second, &third}) ASSERT_TRUE(queue(*header));

    EXPECT_EQ(wait_for_returns(3), (std::vector<WaveBuffer*>{&first, &second, &third}));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    take();
    EXPECT_EQ(returned.size(), 3u) << "a buffer came back twice";
    for (WaveBuffer* header : returned) {
        EXPECT_EQ(header->flags, platform::WAVE_PREPARED | platform::WAVE_DONE);
        EXPECT_EQ(header->link, nullptr);
    }
    EXPECT_FALSE(output.has_finished());
    EXPECT_EQ(output.close(), WaveResult::ok);
}

TEST_F(WaveOutputTest, AQueuedBufferCannotBeUnpreparedUntilItComesBack) {
    use_driver("dummy");
    ASSERT_TRUE(output.open(FORMAT));
    WaveBuffer& header = buffer(SHORT_BUFFER);
    ASSERT_TRUE(queue(header));
    EXPECT_FALSE(output.write(header)) << "written twice";
    EXPECT_FALSE(output.unprepare(header));
    ASSERT_EQ(wait_for_returns(1).size(), 1u);
    EXPECT_TRUE(output.unprepare(header));
    EXPECT_EQ(header.flags & platform::WAVE_PREPARED, 0u);
}

TEST_F(WaveOutputTest, OnlyPreparedBuffersWithSamplesAreWritten) {
    use_driver("dummy");
    ASSERT_TRUE(output.open(FORMAT));
    WaveBuffer& unprepared = buffer(SHORT_BUFFER);
    EXPECT_FALSE(output.write(unprepared));
    WaveBuffer empty;
    empty.length_bytes = 100;
    ASSERT_TRUE(output.prepare(empty));
    EXPECT_FALSE(output.write(empty));
}

TEST_F(WaveOutputTest, ResetReturnsEveryQueuedBufferInOrder) {
    use_driver("dummy");
    ASSERT_TRUE(output.open(FORMAT));
    std::vector<WaveBuffer*> written;
    for (int i = 0; i < 4; ++i) {
        written.push_back(&buffer(LONG_BUFFER));
        ASSERT_TRUE(queue(*written.back()));
    }
    EXPECT_EQ(output.reset(), WaveResult::ok);
    take();
    EXPECT_EQ(returned, written);
    EXPECT_EQ(output.close(), WaveResult::ok);
}

TEST_F(WaveOutputTest, CloseIsBusyWhileBuffersAreOut) {
    use_driver("dummy");
    ASSERT_TRUE(output.open(FORMAT));
    ASSERT_TRUE(queue(buffer(LONG_BUFFER)));
    EXPECT_EQ(output.close(), WaveResult::busy);
    ASSERT_EQ(output.reset(), WaveResult::ok);
    EXPECT_EQ(output.close(), WaveResult::busy) << "the returned buffer has not been taken back";
    take();
    EXPECT_EQ(output.close(), WaveResult::ok);
    EXPECT_FALSE(output.is_open());
}

TEST_F(WaveOutputTest, WithoutADeviceNothingOpensAndNothingIsQueued) {
    use_driver("no-such-driver");
    EXPECT_FALSE(output.open(FORMAT));
    WaveBuffer& header = buffer(SHORT_BUFFER);
    EXPECT_FALSE(output.prepare(header));
    EXPECT_FALSE(output.write(header));
    EXPECT_EQ(output.reset(), WaveResult::failed);
    EXPECT_EQ(output.close(), WaveResult::failed);
}

TEST_F(WaveOutputTest, OnlyPcmOfEightOrSixteenBitsOpens) {
    use_driver("dummy");
    EXPECT_FALSE(output.open({1, 48000, 24}));
    EXPECT_FALSE(output.open({0, 48000, 16}));
    EXPECT_TRUE(output.open(FORMAT));
    EXPECT_FALSE(output.open(FORMAT)) << "opened twice";
}

TEST_F(WaveOutputTest, TheDiskDriverRecordsTheSamplesInTheOrderWritten) {
    TemporaryDirectory directory;
    ASSERT_FALSE(directory.path.empty());
    const std::string recording = directory.file("output.raw");
    use_driver("disk");
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    ASSERT_TRUE(output.open(FORMAT));
    std::vector<int16_t> expected;
    for (int i = 0; i < 3; ++i) {
        WaveBuffer& header = buffer(SHORT_BUFFER, static_cast<int16_t>(1 + i * SHORT_BUFFER));
        expected.insert(expected.end(), header.data, header.data + SHORT_BUFFER);
        ASSERT_TRUE(queue(header));
    }
    ASSERT_EQ(wait_for_returns(3).size(), 3u);
    ASSERT_EQ(output.close(), WaveResult::ok);
    unsetenv("SDL_DISKAUDIOFILE");

    const std::vector<uint8_t> bytes = directory.read("output.raw");
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    // The device plays silence until the first buffer arrives and after the last one.
    auto start = std::find_if(samples.begin(), samples.end(), [](int16_t sample) { return sample != 0; });
    ASSERT_GE(samples.end() - start, static_cast<std::ptrdiff_t>(expected.size()));
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), start));
    EXPECT_TRUE(std::all_of(start + static_cast<std::ptrdiff_t>(expected.size()), samples.end(),
                            [](int16_t sample) { return sample == 0; }));
}

}  // namespace
