// The wave output over SDL2's audio subsystem. Buffers queue in the order written and play
// one after another; SDL's audio thread copies their samples out and hands each finished buffer
// back through a small locked list, which the main thread takes with take_finished. Nothing
// else runs on SDL's thread, and it allocates nothing.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "platform/platform.h"

namespace platform::desktop {

class SdlWaveOutput {
public:
    // `application_name` names the stream in the desktop's mixer.
    explicit SdlWaveOutput(std::string application_name);
    ~SdlWaveOutput();
    SdlWaveOutput(const SdlWaveOutput&) = delete;
    SdlWaveOutput& operator=(const SdlWaveOutput&) = delete;

    // False when no device can be opened (or the format is not 8- or 16-bit PCM); then
    // open_failure() says why when SDL did.
    bool open(const WaveFormat& format);
    const std::string& open_failure() const { return failure; }
    bool prepare(WaveBuffer& buffer);
    bool write(WaveBuffer& buffer);
    // Refused while the buffer is queued or its return has not been taken yet.
    bool unprepare(WaveBuffer& buffer);
    // Returns every queued buffer at once, in order, as finished.
    WaveResult reset();
    // Busy while buffers are out.
    WaveResult close();
    bool is_open() const { return device != 0; }

    // Cheap: whether take_finished has buffers to give.
    bool has_finished() const { return finished_waiting.load(std::memory_order_acquire); }
    // Hands over the buffers that finished playing, oldest first, each marked done.
    void take_finished(const std::function<void(WaveBuffer&)>& done);

    // Called on SDL's audio thread when a buffer has finished, so that a main thread waiting
    // for messages wakes; it must be safe to call from another thread.
    void (*wake)() = nullptr;

private:
    static void SDLCALL play_callback(void* output, Uint8* stream, int length);
    void play(Uint8* stream, int length);  // on SDL's audio thread

    std::string name;
    std::string failure;
    SDL_AudioDeviceID device = 0;
    uint8_t silence = 0;

    // Linked through WaveBuffer::link, which belongs to the output while a buffer is out.
    std::mutex lock;
    WaveBuffer* queued_first = nullptr;
    WaveBuffer* queued_last = nullptr;
    uint32_t played_bytes = 0;  // of queued_first
    WaveBuffer* finished_first = nullptr;
    WaveBuffer* finished_last = nullptr;
    std::atomic<bool> finished_waiting{false};
};

}  // namespace platform::desktop
