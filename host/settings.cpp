#include "host/settings.h"

#include <cstdio>

#include "host/host_state.h"

void load_settings() {
    host.settings_path = host.program_directory + "ss.txt";
    Settings& s = host.settings;
    s.clock_digit = s.frame_skip_digit = s.stretch_digit = s.mute_digit = '0';
    s.volume_digit = '5';
    if (FILE* file = std::fopen(host.settings_path.c_str(), "rb")) {
        std::fread(&s, 1, sizeof(Settings), file);
        std::fclose(file);
        if (s.volume_digit < '0' || s.volume_digit > '9') s.volume_digit = '5';
    }
    s.carriage_return = 0x0D;
    s.line_feed = 0x0A;
}

void save_settings() {
    host.settings.volume_digit = static_cast<uint8_t>('0' + host.volume);
    FILE* file = std::fopen(host.settings_path.c_str(), "wb");
    if (!file) return;
    std::fwrite(&host.settings, 1, sizeof(Settings), file);
    std::fclose(file);
}
