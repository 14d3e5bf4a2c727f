// The page's one way into the machine: a small C API over one Machine (host/machine.h), for the
// page script (web/page/machine.js). The page paces the frames, draws the picture, plays the
// samples, handles files and keeps the saved state; this side runs frames and hands out what
// they made. Files (ROM images, tapes) live in the in-memory file system under the program
// directory, where the page writes and reads them.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/machine.h"
#include "host/state/machine_file.h"
#include "platform/web/web_platform.h"
#include "tape/data_recorder.h"
#include "tape/signal/mzt_file.h"
#include "tape/signal/tape_signal_decoder.h"
#include "web/builtin_roms.h"
#include "web/page_events.h"

namespace {

constexpr const char* program_directory = "/pellanvortix/";
// What the sample tap keeps between two takes: a second, far more than a paced page leaves.
constexpr size_t sample_capacity = Machine::sample_rate;

// The page script's answers, in the module object it created (web/page/machine.js).
EM_JS(int, page_show_message, (const char* caption, const char* text, int yes_no), {
    return Module.showMessage(UTF8ToString(caption), UTF8ToString(text), yes_no !== 0) ? 1 : 0;
});
EM_JS(void, page_tape_notice, (int code), { Module.tapeNotice(code); });

struct Session {
    // The platform goes in before anything can ask for it.
    Session() {
        web.show_message = [](const std::string& caption, const std::string& text, bool yes_no) {
            return page_show_message(caption.c_str(), text.c_str(), yes_no ? 1 : 0) != 0;
        };
        platform::install(&web);
        samples.reserve(sample_capacity);
    }

    platform::WebPlatform web{program_directory};
    PageEvents events{web};
    // Only the clock and the volume are the page's to choose.
    Settings settings;
    std::unique_ptr<Machine> machine;
    std::vector<int16_t> samples;
    std::vector<int16_t> samples_taken = std::vector<int16_t>(sample_capacity);
    std::vector<uint8_t> screen_rgba = std::vector<uint8_t>(size_t{DISPLAY::width} * DISPLAY::height * 4);
    std::vector<uint8_t> state_bytes;
};

Session& session() {
    static Session instance;
    return instance;
}

Machine& machine() { return *session().machine; }
DataRecorder& tape() { return machine().memory->tape; }

void tell(const std::string& text) {
    session().web.message_box(platform::Window::main, text, "Pellanvortix", platform::Buttons::ok,
                              platform::Icon::none);
}

bool write_file(const std::string& path, const unsigned char* bytes, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

bool write_mzt_image(const std::string& path, const std::vector<tape_signal::TapeRecord>& records) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    bool written = true;
    for (const tape_signal::TapeRecord& record : records) written = written && tape_signal::write_mzt_record(file, record);
    return std::fclose(file) == 0 && written;
}

// The decoder's reasons begin with the file's path; the user knows the file by its name alone.
std::string reason_without_path(const std::string& error, const std::string& path) {
    const std::string prefix = path + ": ";
    return error.rfind(prefix, 0) == 0 ? error.substr(prefix.size()) : error;
}

int64_t now_unix_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* pv_program_directory() { return program_directory; }

// IPL.ROM and FONT.ROM of the program directory become the built-in ones again.
EMSCRIPTEN_KEEPALIVE int pv_write_builtin_roms() {
    const std::string directory = program_directory;
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    return write_file(directory + "IPL.ROM", builtin_ipl_rom, builtin_ipl_rom_size) &&
           write_file(directory + "FONT.ROM", builtin_font_rom, builtin_font_rom_size);
}

// A new machine from the ROM images in the program directory, with the page's clock and volume:
// its frames are those of the runner from its start.
EMSCRIPTEN_KEEPALIVE void pv_power_on() {
    Session& s = session();
    s.machine.reset();
    s.samples.clear();
    s.machine = std::make_unique<Machine>(MachinePaths::in(program_directory), s.events);
    s.machine->power_on();
    s.machine->apply_settings(s.settings);
    s.machine->sound->sample_tap = [](const int16_t* samples, size_t count) {
        std::vector<int16_t>& kept = session().samples;
        kept.insert(kept.end(), samples, samples + std::min(count, sample_capacity - kept.size()));
    };
}

// The Reset command: every device reset, the RAM file and the tapes kept.
EMSCRIPTEN_KEEPALIVE void pv_reset() { machine().reset_machine(); }

// Runs count frames, each drawn and its sound made, then hands the page the tape notices they
// brought; answers whether a line of the picture changed.
EMSCRIPTEN_KEEPALIVE int pv_run_frames(int count) {
    bool drawn = false;
    for (int i = 0; i < count; ++i) {
        drawn |= machine().run_frame(true);
        machine().feed_sound();
    }
    for (int32_t notice : session().events.take_notices()) page_tape_notice(notice);
    return drawn ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double pv_emulated_us() { return static_cast<double>(machine().clock.now_us()); }

EMSCRIPTEN_KEEPALIVE double pv_frame_us() {
    const uint32_t hz = machine().clock.cpu_clock_hz;
    const double cycles = static_cast<double>(FrameSchedule::cycles_per_line(hz)) * FrameSchedule::lines_per_frame;
    return cycles * 1e6 / hz;
}

// The picture as RGBA bytes, top row first, as a canvas takes it.
EMSCRIPTEN_KEEPALIVE const uint8_t* pv_screen_rgba() {
    Session& s = session();
    uint8_t* out = s.screen_rgba.data();
    for (int32_t y = 0; y < DISPLAY::height; ++y) {
        const uint32_t* pixel = s.machine->display->line_pixels(y);
        for (int32_t x = 0; x < DISPLAY::width; ++x, out += 4) {
            out[0] = static_cast<uint8_t>(pixel[x] >> 16);
            out[1] = static_cast<uint8_t>(pixel[x] >> 8);
            out[2] = static_cast<uint8_t>(pixel[x]);
            out[3] = 0xFF;
        }
    }
    return s.screen_rgba.data();
}

// The 1000 display codes of the text screen, 40 a row.
EMSCRIPTEN_KEEPALIVE const uint8_t* pv_text_vram() { return machine().memory->text_vram.data(); }

// The samples made since the last take, at 48 kHz, moved to pv_samples_taken; answers their
// count.
EMSCRIPTEN_KEEPALIVE int pv_take_samples() {
    Session& s = session();
    const size_t count = s.samples.size();
    std::copy(s.samples.begin(), s.samples.end(), s.samples_taken.begin());
    s.samples.clear();
    return static_cast<int>(count);
}
EMSCRIPTEN_KEEPALIVE const int16_t* pv_samples_taken() { return session().samples_taken.data(); }

// vk: the virtual-key code of the desktop (0x10 for either Shift).
EMSCRIPTEN_KEEPALIVE void pv_key(int vk, int down, int right_shift) {
    Session& s = session();
    const auto code = static_cast<uint8_t>(vk);
    if (code == 0x10 && right_shift) s.web.right_shift = down != 0;
    if (down) {
        s.machine->keyboard->key_down_event(code, right_shift != 0);
    } else {
        s.machine->keyboard->key_up_event(code);
    }
}

// What a window that loses the focus does: every key still held is let go.
EMSCRIPTEN_KEEPALIVE void pv_release_keys() {
    for (uint8_t vk : machine().keyboard->held_keys()) pv_key(vk, 0, 0);
    session().web.right_shift = false;
}

// The clock (slow: 2 MHz, else 3.58 MHz) and the volume (0-9), as the settings record holds them.
EMSCRIPTEN_KEEPALIVE void pv_set_clock_and_volume(int slow, int volume) {
    Session& s = session();
    s.settings.clock_digit = slow ? '1' : '0';
    s.settings.volume_digit = static_cast<uint8_t>('0' + std::clamp(volume, 0, 9));
    s.machine->apply_settings(s.settings);
}

// Whether the machine runs at 2 MHz, as a loaded state may have it.
EMSCRIPTEN_KEEPALIVE int pv_slow_clock() { return machine().clock.cpu_clock_hz == MachineClock::slow_hz ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int pv_insert_read_tape(const char* path) { return tape().insert_read_tape(path) ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void pv_rewind_read_tape() { tape().rewind_read_tape(); }
EMSCRIPTEN_KEEPALIVE int pv_insert_save_tape(const char* path) { return tape().insert_save_tape(path) ? 1 : 0; }

// The read tape: 0 none, 1 at its top, 2 part read.
EMSCRIPTEN_KEEPALIVE int pv_read_tape_place() {
    if (!tape().read_tape_inserted) return 0;
    return tape().read_position == 0 ? 1 : 2;
}
EMSCRIPTEN_KEEPALIVE int pv_save_tape_inserted() { return tape().save_tape_inserted ? 1 : 0; }

// A WAV recording (named `name` by the user) decoded into its records, which are written to the
// MZT image at mzt_path and inserted as the read tape. Answers the number of records; 0 when the
// recording holds none to read or the image could not be made, which the page is told, and the
// recorder is then left without a read tape, as after a tape file it refuses.
EMSCRIPTEN_KEEPALIVE int pv_insert_recording(const char* wav_path, const char* mzt_path, const char* name) {
    std::string error;
    std::string warning;
    const std::optional<std::vector<tape_signal::TapeRecord>> records =
        tape_signal::records_of_wav_file(wav_path, error, warning);
    if (!records || !write_mzt_image(mzt_path, *records)) {
        tell(records ? std::string("The tape of ") + name + " could not be written to the page's memory."
                     : std::string(name) + " holds no readable record: " + reason_without_path(error, wav_path) +
                           ". No tape is inserted.");
        std::remove(mzt_path);
        tape().eject_read_tape();
        return 0;
    }
    if (!warning.empty()) tell(std::string(name) + ": " + warning + "; read all the same.");
    return tape().insert_read_tape(mzt_path) ? static_cast<int>(records->size()) : 0;
}

// The machine's whole state as a state file's bytes, at pv_state_bytes; answers their count.
EMSCRIPTEN_KEEPALIVE int pv_save_state() {
    Session& s = session();
    s.state_bytes = state::encode(state::state_file_of(*s.machine, now_unix_seconds()));
    return static_cast<int>(s.state_bytes.size());
}
EMSCRIPTEN_KEEPALIVE const uint8_t* pv_state_bytes() { return session().state_bytes.data(); }

// Puts the state file of `size` bytes at `bytes` into the machine. One that is no state of this
// machine is refused with the page told why, and the machine is left as it was; what of the
// tapes could not come back is told too. Answers whether the state was loaded.
EMSCRIPTEN_KEEPALIVE int pv_load_state(const uint8_t* bytes, int size) {
    std::string error;
    std::vector<std::string> notes;
    const std::optional<state::StateFile> file =
        state::decode(std::span<const uint8_t>(bytes, static_cast<size_t>(std::max(size, 0))), error);
    if (!file || !state::load_state(machine(), *file, error, notes)) {
        tell("The state was not loaded: " + error + ".");
        return 0;
    }
    for (const std::string& note : notes) tell(note);
    return 1;
}

}  // extern "C"
