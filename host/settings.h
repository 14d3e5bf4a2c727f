// The seven bytes of "ss.txt": a byte-for-byte image of the user's settings.
#pragma once

#include <cstdint>
#include <string>

struct Settings {
    uint8_t clock_digit = '0';       // '1': 2 MHz, anything else 3.579545 MHz
    uint8_t frame_skip_digit = '0';  // '1': 30 fps, '2': 15 fps, anything else 60 fps
    uint8_t stretch_digit = '0';     // '1': stretched screen
    uint8_t mute_digit = '0';        // '1': muted
    uint8_t volume_digit = '5';      // '0'..'9'
    uint8_t carriage_return = 0x0D;
    uint8_t line_feed = 0x0A;
};
static_assert(sizeof(Settings) == 7);

// The frames per drawn frame that a frame-rate digit stands for: 1 (60 fps), 2 (30) or 4 (15).
constexpr int32_t frame_skip_for(uint8_t frame_skip_digit) {
    return frame_skip_digit == '1' ? 2 : frame_skip_digit == '2' ? 4 : 1;
}

// Fills host.settings from "ss.txt" in `folder` (which ends with its separator), and keeps that
// file's path for save_settings; a missing or short file keeps defaults.
void load_settings(const std::string& folder);
// Writes the seven bytes back, with the volume digit refreshed from `volume`, making the folder
// when it is not there yet. False when they could not all be written; the file then holds what
// it held, or part of the new bytes over it.
bool save_settings(int32_t volume);
