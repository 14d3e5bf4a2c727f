#include "host/state/machine_file.h"

#include <chrono>
#include <span>

#include "host/machine.h"
#include "host/machine_state.h"
#include "host/sha256.h"
#include "host/version.h"
#include "host/whole_file.h"

namespace state {

namespace {

std::array<uint8_t, 32> monitor_fingerprint(const Machine& machine) { return sha256(machine.memory->rom_image); }
std::array<uint8_t, 32> font_fingerprint(const Machine& machine) { return sha256(machine.display->font_rom); }

int64_t now_unix_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

StateFile state_file_of(Machine& machine, int64_t unix_seconds) {
    StateFile file;
    file.program_version = PELLANVORTIX_VERSION;
    file.monitor_rom_sha256 = monitor_fingerprint(machine);
    file.font_rom_sha256 = font_fingerprint(machine);
    file.saved_at_unix_seconds = unix_seconds;
    file.sections = save_machine_state(machine, true);
    return file;
}

bool save_state_file(Machine& machine, const std::string& path, std::string& error) {
    const std::vector<uint8_t> bytes = encode(state_file_of(machine, now_unix_seconds()));
    return write_file_atomically(path, bytes, error);
}

bool load_state(Machine& machine, const StateFile& file, std::string& error, std::vector<std::string>& notes) {
    const bool other_monitor = file.monitor_rom_sha256 != monitor_fingerprint(machine);
    const bool other_font = file.font_rom_sha256 != font_fingerprint(machine);
    if (other_monitor || other_font) {
        error = std::string("the state was saved with another ") +
                (other_monitor && other_font ? "IPL.ROM and FONT.ROM" : other_monitor ? "IPL.ROM" : "FONT.ROM") +
                " than this machine runs";
        return false;
    }
    return restore_machine_state(machine, file.sections, true, error, notes);
}

bool load_state_file(Machine& machine, const std::string& path, std::string& error, std::vector<std::string>& notes) {
    std::optional<std::vector<uint8_t>> bytes = read_state_file(path, error);
    if (!bytes) return false;
    std::optional<StateFile> file = decode(*bytes, error);
    if (!file) {
        error = path + ": " + error;
        return false;
    }
    if (!load_state(machine, *file, error, notes)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

}  // namespace state
