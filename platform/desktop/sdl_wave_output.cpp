#include "platform/desktop/sdl_wave_output.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform::desktop {

namespace {
// 1,024 frames per callback: about 21 ms at 48 kHz, small beside the 0.1 s buffers.
constexpr Uint16 DEVICE_FRAMES = 1024;

// ALSA prints every step of a failed device search on standard error; whether a device was
// found is reported once, by the caller, from SDL's own reason.
void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

SdlWaveOutput::SdlWaveOutput(std::string application_name) : name(std::move(application_name)) {}

SdlWaveOutput::~SdlWaveOutput() {
    if (!device) return;
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlWaveOutput::open(const WaveFormat& format) {
    if (device || format.channels < 1 || format.sample_rate < 1) return false;
    if (format.bits_per_sample != 8 && format.bits_per_sample != 16) return false;
    // Ctrl-C and SIGTERM belong to the program, which ends in order and writes its settings.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_APP_NAME, name.c_str());
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, name.c_str());
    snd_lib_error_set_handler(ignore_alsa_error);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        failure = SDL_GetError();
        return false;
    }

    SDL_AudioSpec wanted{};
    wanted.freq = format.sample_rate;
    wanted.format = format.bits_per_sample == 16 ? AUDIO_S16SYS : AUDIO_U8;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = DEVICE_FRAMES;
    wanted.callback = &SdlWaveOutput::play_callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: SDL converts to whatever the device plays.
    device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (!device) {
        failure = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    silence = obtained.silence;
    SDL_PauseAudioDevice(device, 0);
    return true;
}

bool SdlWaveOutput::prepare(WaveBuffer& buffer) {
    if (!device) return false;
    buffer.flags |= WAVE_PREPARED;
    return true;
}

// The queue holds the buffer's address, so the buffer and its samples must stay alive until
// take_finished hands it back.
bool SdlWaveOutput::write(WaveBuffer& buffer) {
    if (!device || !buffer.data || !(buffer.flags & WAVE_PREPARED) || (buffer.flags & WAVE_QUEUED)) return false;
    buffer.flags = (buffer.flags & ~WAVE_DONE) | WAVE_QUEUED;
    buffer.link = nullptr;
    // The new buffer goes behind the old tail, or becomes the head when the queue is empty.
    std::lock_guard<std::mutex> guard(lock);
    (queued_last ? queued_last->link : queued_first) = &buffer;
    queued_last = &buffer;
    return true;
}

bool SdlWaveOutput::unprepare(WaveBuffer& buffer) {
    if (buffer.flags & WAVE_QUEUED) return false;
    buffer.flags &= ~WAVE_PREPARED;
    return true;
}

WaveResult SdlWaveOutput::reset() {
    if (!device) return WaveResult::failed;
    std::lock_guard<std::mutex> guard(lock);
    // The whole queue is joined behind the buffers already finished, which keeps the order of
    // writing. The flags still say queued until take_finished runs.
    if (queued_first) {
        (finished_last ? finished_last->link : finished_first) = queued_first;
        finished_last = queued_last;
        queued_first = queued_last = nullptr;
        finished_waiting.store(true, std::memory_order_release);
    }
    // The old head may have been partly played; the next buffer must start at its first byte.
    played_bytes = 0;
    return WaveResult::ok;
}

WaveResult SdlWaveOutput::close() {
    if (!device) return WaveResult::failed;
    {
        // The lock is released before the device closes: SDL waits there for a running callback,
        // and that callback may be waiting for this lock.
        std::lock_guard<std::mutex> guard(lock);
        if (queued_first || finished_first) return WaveResult::busy;
    }
    SDL_CloseAudioDevice(device);
    device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return WaveResult::ok;
}

void SdlWaveOutput::take_finished(const std::function<void(WaveBuffer&)>& done) {
    if (!has_finished()) return;
    WaveBuffer* buffer = nullptr;
    {
        std::lock_guard<std::mutex> guard(lock);
        buffer = finished_first;
        finished_first = finished_last = nullptr;
        finished_waiting.store(false, std::memory_order_release);
    }
    // The list is already detached and the lock released, so the handler may write the same buffer
    // again. That changes its link, which is why the next one is read first.
    while (buffer) {
        WaveBuffer* next = buffer->link;
        buffer->link = nullptr;
        buffer->flags = (buffer->flags & ~WAVE_QUEUED) | WAVE_DONE;
        done(*buffer);
        buffer = next;
    }
}

void SDLCALL SdlWaveOutput::play_callback(void* output, Uint8* stream, int length) {
    static_cast<SdlWaveOutput*>(output)->play(stream, length);
}

void SdlWaveOutput::play(Uint8* stream, int length) {
    std::lock_guard<std::mutex> guard(lock);
    auto left = static_cast<uint32_t>(length);
    while (left > 0 && queued_first) {
        WaveBuffer& buffer = *queued_first;
        const uint32_t count = std::min(left, buffer.length_bytes - played_bytes);
        std::memcpy(stream, reinterpret_cast<const Uint8*>(buffer.data) + played_bytes, count);
        stream += count;
        left -= count;
        played_bytes += count;
        if (played_bytes < buffer.length_bytes) break;
        played_bytes = 0;
        queued_first = buffer.link;
        if (!queued_first) queued_last = nullptr;
        buffer.link = nullptr;
        (finished_last ? finished_last->link : finished_first) = &buffer;
        finished_last = &buffer;
        finished_waiting.store(true, std::memory_order_release);
        if (wake) wake();
    }
    std::memset(stream, silence, left);
}

}  // namespace platform::desktop
