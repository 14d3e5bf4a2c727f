// Plays a machine's synthesised sound through the platform's wave output: four 0.1 s buffers
// in rotation, each refilled with the latest finished block of the synthesis's ring when the
// output reports a buffer played. It belongs to the machine's owner, not to the machine.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

class SoundStream;

class SoundOutput {
public:
    // Opens the wave output in the synthesis's format and queues two silent buffers.
    SoundOutput(platform::Platform& output, const SoundStream& synthesis);
    // Stops the output and returns its buffers.
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // A buffer finished playing: queues the latest finished block into the buffer two places
    // after it.
    void refill();
    // While silent (a paused, warping or rewinding machine) the output plays silence; the way
    // in fades the sound out over one buffer and the way out fades it in, so neither clicks.
    void set_silent(bool on);

    std::array<platform::WaveBuffer, 4> buffers{};
    int32_t completed_index = 0;
    uint8_t opened = 0;
    bool silent = false;

private:
    enum class Fade { none, out, in };

    bool queue_buffer(platform::WaveBuffer& buffer);  // one attempt to prepare and write
    void fill(int16_t* out);

    platform::Platform& output;
    const SoundStream& synthesis;
    std::array<std::vector<int16_t>, 4> buffer_data;
    Fade fade = Fade::none;
};
