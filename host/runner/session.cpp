#include "host/runner/session.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "host/frame_pacer.h"
#include "host/frame_schedule.h"
#include "host/host_state.h"
#include "host/machine.h"
#include "host/rom_files.h"
#include "host/runner/key_script.h"
#include "host/runner/machine_readout.h"
#include "host/runner/output_file.h"
#include "host/runner/png_writer.h"
#include "host/runner/wav_recording.h"
#include "platform/headless_platform.h"
#include "sound/sound_control.h"

namespace runner {

void complain(const std::string& message) { std::fprintf(stderr, "pellanvortix-run: %s\n", message.c_str()); }

namespace {

// The emulated time one wave buffer lasts.
constexpr int64_t buffer_duration_us = int64_t{Machine::buffer_samples} * 1'000'000 / Machine::sample_rate;

std::string gather_key_events(const Options& options, std::vector<KeyEvent>& events) {
    if (options.typed_text) {
        std::string error = add_typed_text(*options.typed_text, options.type_at, events);
        if (!error.empty()) return error;
    }
    if (options.keys_file) {
        std::ifstream file(*options.keys_file);
        if (!file) return "cannot read " + *options.keys_file;
        std::string error = add_key_file(file, *options.keys_file, events);
        if (!error.empty()) return error;
    }
    order_by_frame(events);
    return {};
}

// A tape that cannot be read at all is a mistake on the command line; one that can be read but
// is refused (empty, too large) is refused by the recorder as Load MZT would refuse it.
std::string check_tape_to_load(const Options& options) {
    if (!options.load_tape) return {};
    std::ifstream file(*options.load_tape, std::ios::binary);
    if (file) file.peek();
    if (!file || file.bad()) return "cannot read " + *options.load_tape;
    return {};
}

std::string check_outputs(const Options& options) {
    std::vector<std::string> paths;
    if (options.screenshot) paths.push_back(*options.screenshot);
    if (options.audio) paths.push_back(*options.audio);
    for (const DumpRequest& dump : options.dumps) {
        if (!dump.file.empty()) paths.push_back(dump.file);
    }
    for (const std::string& path : paths) {
        std::string error = check_output_path(path);
        if (!error.empty()) return error;
    }
    return {};
}

// Every file the machine opens by itself is this directory followed by a bare name.
std::string use_program_directory(const Options& options) {
    if (!options.program_directory) return {};
    std::string directory = *options.program_directory;
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) return "--dir: no directory " + directory;
    if (directory.back() != '/') directory += '/';
    host.program_directory = directory;
    host.program_directory_computed = true;
    return {};
}

class Session {
public:
    Session(const Options& run_options, std::vector<KeyEvent> key_events)
        : options(run_options), keys(std::move(key_events)) {
        headless.echo_message_boxes = true;
        headless.real_clock = options.realtime;
        // Nothing listens to the wave output; an --audio file records the synthesis as it goes.
        headless.keep_played_samples = false;
        platform::install(&headless);
    }
    ~Session() {
        machine.reset();
        platform::install(nullptr);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    int run();

private:
    void start_machine();
    void run_frames();
    bool run_frame(bool draw);
    void deliver_keys_due();
    void play_due_buffers();
    FramePacer::MessageTurn handle_one_message();
    int write_outputs();
    bool write_output(const std::string& path, const std::function<bool(std::FILE*)>& fill);

    const Options& options;
    std::vector<KeyEvent> keys;
    size_t next_key = 0;
    platform::HeadlessPlatform headless;
    std::unique_ptr<Machine> machine;
    std::unique_ptr<FrameSchedule> schedule;
    std::unique_ptr<FramePacer> pacer;
    WavRecording recording;
    int64_t frames_run = 0;
    int64_t next_buffer_due_us = 0;
    double wall_seconds = 0;
};

int Session::run() {
    if (options.audio) {
        std::string error = recording.open();
        if (!error.empty()) {
            complain(error);
            return exit_output_failed;
        }
    }
    start_machine();
    auto started = std::chrono::steady_clock::now();
    run_frames();
    wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return write_outputs();
}

void Session::start_machine() {
    machine = std::make_unique<Machine>();
    machine->power_on();
    // Said once the machine has read (or failed to read) both files.
    report_missing_rom_files(stderr, "pellanvortix-run", host.program_directory);
    machine->apply_settings();
    if (options.load_tape) machine->memory->tape.insert_read_tape(*options.load_tape);
    if (options.save_tape) machine->memory->tape.insert_save_tape(*options.save_tape);
    if (options.audio) {
        machine->sound->sample_tap = [this](const int16_t* samples, size_t count) {
            recording.append(samples, count);
        };
    }
    schedule = std::make_unique<FrameSchedule>(*machine->memory, *machine->cpu, *machine->display);
    pacer = std::make_unique<FramePacer>(FramePacer::Hooks{
        .run_frame = [this](bool draw) { return run_frame(draw); },
        .feed_sound = [this] { schedule->feed_sound(); },
        .screen_changed = {},
        .meters_changed = {},
    });
    next_buffer_due_us = current_emulated_time_us() + buffer_duration_us;
}

void Session::run_frames() {
    if (options.frames == 0) return;
    if (options.realtime) {
        pacer->run([this] { return handle_one_message(); });
        return;
    }
    // Flat out: one frame per pacing step, with the messages it caused handled in between.
    while (frames_run < options.frames) {
        pacer->unpaced_step();
        FramePacer::MessageTurn turn;
        do {
            turn = handle_one_message();
        } while (turn.kind == FramePacer::MessageTurn::handled);
    }
}

bool Session::run_frame(bool draw) {
    deliver_keys_due();
    bool drawn = schedule->run_frame(draw);
    ++frames_run;
    play_due_buffers();
    if (frames_run >= options.frames) pacer->stop();
    return drawn;
}

// As the main window does with a key message: record the code for the status line, then hand
// it to the keyboard.
void Session::deliver_keys_due() {
    for (; next_key < keys.size() && keys[next_key].frame <= frames_run; ++next_key) {
        const KeyEvent& key = keys[next_key];
        if (key.right_shift) headless.right_shift = key.down;
        if (key.down) {
            host.last_key_down = key.vk;
            machine->keyboard->key_down_event(key.vk);
        } else {
            host.last_key_up = key.vk;
            machine->keyboard->key_up_event(key.vk);
        }
    }
}

// Nothing plays the wave output headless: each time a buffer's worth of emulated time has
// passed, the oldest queued buffer counts as played, so the rotation goes on as on a desktop.
void Session::play_due_buffers() {
    for (; current_emulated_time_us() >= next_buffer_due_us; next_buffer_due_us += buffer_duration_us) {
        headless.play_next_buffer();
    }
}

FramePacer::MessageTurn Session::handle_one_message() {
    if (!headless.message_waiting()) return {};
    platform::Message message;
    if (!headless.get_message(message)) return {FramePacer::MessageTurn::quit, static_cast<int>(message.lparam)};
    // The data recorder's notices only update menus, which the runner does not have.
    if (message.id == platform::MM_WOM_DONE) on_wave_buffer_done();
    return {FramePacer::MessageTurn::handled};
}

bool Session::write_output(const std::string& path, const std::function<bool(std::FILE*)>& fill) {
    std::string error = write_output_file(path, fill);
    if (error.empty()) return true;
    complain(error);
    return false;
}

int Session::write_outputs() {
    bool all_written = true;
    if (options.print_text) std::fputs(text_screen(*machine->memory).c_str(), stdout);
    for (const DumpRequest& dump : options.dumps) {
        std::vector<uint8_t> bytes = peek_memory(*machine->memory, dump.address, dump.length);
        if (dump.file.empty()) {
            std::fputs(hex_lines(bytes.data(), bytes.size(), 16).c_str(), stdout);
        } else {
            all_written &= write_output(dump.file, [&bytes](std::FILE* out) {
                return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
            });
        }
    }
    if (options.screenshot) {
        const DISPLAY& display = *machine->display;
        all_written &= write_output(*options.screenshot, [&display](std::FILE* out) {
            return write_png_bottom_up(out, display.pixels(), DISPLAY::width, DISPLAY::height);
        });
    }
    if (options.audio) {
        all_written &= write_output(*options.audio, [this](std::FILE* out) {
            return recording.write_wav(out, Machine::sample_rate);
        });
    }
    if (options.report) {
        double emulated_seconds = static_cast<double>(current_emulated_time_us()) / 1e6;
        double speed = wall_seconds > 0 ? emulated_seconds / wall_seconds : 0;
        std::printf("frames %lld, emulated %.3f s, wall %.3f s, speed %.2fx real time\n",
                    static_cast<long long>(frames_run), emulated_seconds, wall_seconds, speed);
    }
    std::fflush(stdout);
    return all_written ? exit_done : exit_output_failed;
}

}  // namespace

int run_session(const Options& options) {
    // Everything the command line names is checked before the machine starts, so a mistake
    // costs no run and touches no file.
    std::vector<KeyEvent> keys;
    std::string error = gather_key_events(options, keys);
    if (error.empty()) error = check_tape_to_load(options);
    if (error.empty()) error = check_outputs(options);
    if (error.empty()) error = use_program_directory(options);
    if (!error.empty()) {
        complain(error);
        return exit_bad_input;
    }
    Session session(options, std::move(keys));
    return session.run();
}

}  // namespace runner
