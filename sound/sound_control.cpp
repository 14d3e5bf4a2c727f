/*
 * Passes window events to host.sound, if there is one.
 */
#include "sound/sound_control.h"

#include "host/host_state.h"
#include "sound/sound_stream.h"

void resume_sound() {
    if (host.sound && host.settings.mute_digit != '1') host.sound->unmute();
}

void on_wave_buffer_done() {
    if (!host.sound) return;
    host.sound->refill();
    // Counted even when refill() queued nothing.
    host.sound_buffers_played += 1;
}
