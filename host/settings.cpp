#include "host/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "host/file_paths.h"
#include "host/host_state.h"

void load_settings(const std::string& folder) {
    host.settings_path = folder + "ss.txt";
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

bool save_settings(int32_t volume) {
    host.settings.volume_digit = static_cast<uint8_t>('0' + volume);
    if (!make_folders_for(host.settings_path)) return false;
    // Overwritten in place, not emptied first: a full disk or a file-size limit then leaves the
    // settings as they were rather than an empty file. Non-blocking, so that a named pipe in
    // its place is refused instead of waiting for a reader.
    const int file = open(host.settings_path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (file < 0) return false;
    struct stat status {};
    const bool written = fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
                         pwrite(file, &host.settings, sizeof(Settings), 0) == static_cast<ssize_t>(sizeof(Settings)) &&
                         ftruncate(file, sizeof(Settings)) == 0;
    return close(file) == 0 && written;
}
