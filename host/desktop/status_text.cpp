#include "host/desktop/status_text.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "host/host_state.h"
#include "host/machine.h"

namespace {

// Long tape names make long lines: the text is formatted whole and clipped where it is drawn.
template <typename... Values>
std::string formatted(const char* format, Values... values) {
    const int length = std::snprintf(nullptr, 0, format, values...);
    std::vector<char> text(static_cast<size_t>(length) + 1);
    std::snprintf(text.data(), text.size(), format, values...);
    return text.data();
}

const std::string trailing_blanks(20, ' ');

// After the read tape's name, its place in seconds from its start; then whether the motor runs.
std::string tape_state(const Machine& machine) {
    std::string text;
    if (machine.memory->tape.read_tape_inserted) text += formatted(" %.1fs", machine.deck->place_seconds());
    if (machine.deck->motor_running()) text += " MOTOR";
    return text;
}

}  // namespace

std::string file_name_part(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::array<std::string, 2> status_lines(const Machine& machine) {
    const DataRecorder& tape = machine.memory->tape;
    const std::string read_file = file_name_part(tape.read_tape_path);
    const std::string save_file = file_name_part(tape.save_tape_path);
    const int32_t* rows = machine.keyboard->last_row_bits;
    // The emulated seconds as the sound last saw them, from the low 32 bits of the time.
    const auto synthesis_time = static_cast<int32_t>(static_cast<uint32_t>(machine.sound->last_synthesis_time_us));
    return {
        formatted("CPU:%5.1lf/FPS:%5.1lf/%02x:%02x Read File:%s", host.cpu_percent, host.fps,
                  static_cast<unsigned>(host.last_key_down), static_cast<unsigned>(host.last_key_up),
                  read_file.c_str()) +
            tape_state(machine) + (host.status_message.empty() ? "" : "  " + host.status_message) + trailing_blanks,
        formatted("%02x %02x %02x %02x %02x %02x %02x %02x %02x %02x %d %d Save File:%s", rows[0], rows[1],
                  rows[2], rows[3], rows[4], rows[5], rows[6], rows[7], rows[8], rows[9],
                  host.sound_buffers_played / 10, synthesis_time / 1'000'000, save_file.c_str()) +
            trailing_blanks,
    };
}
