// What belongs to the whole program rather than to one machine: the settings and the desktop's
// meters and status values. Each field is written by the part of the program that owns its
// meaning and read in place by the others; everything of a machine is the Machine's own
// (host/machine.h).
#pragma once

#include <cstdint>
#include <string>

#include "host/settings.h"

struct HostState {
    Settings settings;
    std::string settings_path;

    // The program's own directory with its trailing '/': where it reads its ROM images and its
    // files by default.
    std::string program_directory;

    int32_t frame_skip = 1;
    int32_t blit_width = 0;
    int32_t blit_height = 0;

    double cpu_percent = 0;
    double fps = 0;
    int32_t frames_emulated = 0;
    int32_t screen_updates = 0;
    uint64_t last_meter_time = 0;

    int32_t sound_buffers_played = 0;
    uint16_t last_key_down = 0;
    uint16_t last_key_up = 0;
    int32_t pending_volume = 0;
    // What the program last did at the user's command, shown after the first status line.
    std::string status_message;
};

extern HostState host;
