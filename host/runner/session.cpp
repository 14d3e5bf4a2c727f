#include "host/runner/session.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "host/file_paths.h"
#include "host/file_places.h"
#include "host/frame_pacer.h"
#include "host/headless_machine.h"
#include "host/key_typist.h"
#include "host/png_writer.h"
#include "host/host_state.h"
#include "host/rom_files.h"
#include "host/state/machine_file.h"
#include "host/settings.h"
#include "host/runner/key_script.h"
#include "host/runner/machine_readout.h"
#include "host/runner/output_file.h"
#include "host/runner/runner_debugger.h"
#include "host/runner/wav_recording.h"
#include "platform/headless_platform.h"

namespace runner {

void complain(const std::string& message) { std::fprintf(stderr, "pellanvortix-run: %s\n", message.c_str()); }

namespace {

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
    if (options.save_state) paths.push_back(*options.save_state);
    if (options.trace) paths.push_back(*options.trace);
    for (const DumpRequest& dump : options.dumps) {
        if (!dump.file.empty()) paths.push_back(dump.file);
    }
    for (const std::string& path : paths) {
        std::string error = check_output_path(path);
        if (!error.empty()) return error;
    }
    return {};
}

// Where the machine finds the files it opens by itself: the runner's own places, as the desktop
// program's, or everything in the folder --dir names.
std::string find_file_places(const Options& options, FilePlaces& places) {
    if (!options.program_directory) {
        places = FilePlaces::of_program(directory_part(platform::HeadlessPlatform().executable_path()));
        return {};
    }
    std::string directory = *options.program_directory;
    std::error_code error;
    if (!std::filesystem::is_directory(directory, error)) return "--dir: no directory " + directory;
    if (directory.back() != '/') directory += '/';
    places = FilePlaces::in(directory);
    return {};
}

std::vector<HeadlessKey> headless_keys(const std::vector<KeyEvent>& events) {
    std::vector<HeadlessKey> keys;
    bool right_shift = false;
    for (const KeyEvent& event : events) {
        if (event.right_shift) right_shift = event.down;
        keys.push_back({event.frame, event.down, event.vk, right_shift});
    }
    return keys;
}

class Session {
public:
    Session(const Options& run_options, const FilePlaces& file_places, std::vector<KeyEvent> key_events)
        : options(run_options), places(file_places), driver(places.machine_paths()) {
        driver.echo_messages = true;
        driver.platform.real_clock = options.realtime;
        driver.set_keys(headless_keys(key_events));
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    int run();

private:
    bool start_machine();
    void make_pacer();
    void run_frames();
    void run_until_done_or_stopped();
    bool run_frame(bool draw);
    int write_outputs();
    bool write_output(const std::string& path, const std::function<bool(std::FILE*)>& fill);

    const Options& options;
    const FilePlaces& places;
    HeadlessMachine driver;
    Machine& machine = driver.machine;
    KeyTypist typist;
    std::unique_ptr<FramePacer> pacer;
    RunnerDebugger debugging{options, driver};
    WavRecording recording;
    double wall_seconds = 0;
};

int Session::run() {
    if (std::string error = debugging.prepare(); !error.empty()) {
        complain(error);
        return exit_bad_input;
    }
    if (options.audio) {
        std::string error = recording.open();
        if (!error.empty()) {
            complain(error);
            return exit_output_failed;
        }
    }
    if (!start_machine()) return exit_bad_input;
    auto started = std::chrono::steady_clock::now();
    run_frames();
    wall_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const std::string trace_error = debugging.run_ended();
    if (!trace_error.empty()) complain(trace_error);
    // However the run ends, the save tape does not end in half a record.
    machine.memory->tape.take_back_unfinished_record();
    save_settings(machine.sound->volume);
    const int written = write_outputs();
    if (written != exit_done || !trace_error.empty()) return exit_output_failed;
    return debugging.broke() ? exit_stopped : exit_done;
}

bool Session::start_machine() {
    load_settings(places.settings_folder);
    driver.start(host.settings);
    host.frame_skip = frame_skip_for(host.settings.frame_skip_digit);
    // Said once the machine has read (or failed to read) both files.
    report_missing_rom_files(stderr, "pellanvortix-run", places.rom_folders);
    if (options.load_state) {
        std::string error;
        std::vector<std::string> notes;
        if (!state::load_state_file(machine, *options.load_state, error, notes)) {
            complain(error);
            return false;
        }
        for (const std::string& note : notes) complain(note);
    }
    if (options.load_tape) machine.memory->tape.insert_read_tape(*options.load_tape);
    if (options.save_tape) machine.memory->tape.insert_save_tape(*options.save_tape);
    if (options.audio) {
        machine.sound->sample_tap = [this](const int16_t* samples, size_t count) { recording.append(samples, count); };
    }
    make_pacer();
    return true;
}

void Session::make_pacer() {
    pacer = std::make_unique<FramePacer>(driver.platform, FramePacer::Hooks{
                                                              .run_frame = [this](bool draw) { return run_frame(draw); },
                                                              .feed_sound = [this] { machine.feed_sound(); },
                                                              .screen_changed = {},
                                                              .meters_changed = {},
                                                          });
}

// A debugger's stop interrupts the frames; its command line may let them go on.
void Session::run_frames() {
    if (options.frames == 0) return;
    for (run_until_done_or_stopped(); debugging.stopped() && debugging.after_stop(); run_until_done_or_stopped()) {
        if (options.realtime) make_pacer();
    }
}

void Session::run_until_done_or_stopped() {
    if (options.realtime) {
        pacer->run([this] { return driver.handle_one_message(); });
        return;
    }
    // Flat out: one frame per pacing step, with the messages it caused handled in between.
    while (driver.frames_run() < options.frames && !debugging.stopped()) {
        pacer->unpaced_step();
        while (driver.handle_one_message().kind == FramePacer::MessageTurn::handled) {
        }
    }
}

bool Session::run_frame(bool draw) {
    if (options.pasted_text && driver.frames_run() == options.type_at) {
        TypingPlan plan = plan_typing(with_line_ends(*options.pasted_text));
        if (plan.skipped > 0) complain("--paste: " + std::to_string(plan.skipped) + " characters skipped: no key bears them");
        typist.start(std::move(plan));
    }
    typist.before_frame(*machine.keyboard);
    const bool drawn = driver.frame(draw);
    if (driver.frames_run() >= options.frames || debugging.stopped()) pacer->stop();
    return drawn;
}

bool Session::write_output(const std::string& path, const std::function<bool(std::FILE*)>& fill) {
    std::string error = write_output_file(path, fill);
    if (error.empty()) return true;
    complain(error);
    return false;
}

int Session::write_outputs() {
    bool all_written = true;
    if (options.print_text) std::fputs(text_screen(*machine.memory).c_str(), stdout);
    for (const DumpRequest& dump : options.dumps) {
        std::vector<uint8_t> bytes = peek_memory(*machine.memory, dump.address, dump.length);
        if (dump.file.empty()) {
            std::fputs(hex_lines(bytes.data(), bytes.size(), 16).c_str(), stdout);
        } else {
            all_written &= write_output(dump.file, [&bytes](std::FILE* out) {
                return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
            });
        }
    }
    if (options.screenshot) {
        const DISPLAY& display = *machine.display;
        all_written &= write_output(*options.screenshot, [&display](std::FILE* out) {
            return write_png_bottom_up(out, display.pixels(), DISPLAY::width, DISPLAY::height);
        });
    }
    if (options.save_state) {
        std::string error;
        if (!state::save_state_file(machine, *options.save_state, error)) {
            complain(error);
            all_written = false;
        }
    }
    if (options.audio) {
        all_written &= write_output(*options.audio, [this](std::FILE* out) {
            return recording.write_wav(out, Machine::sample_rate);
        });
    }
    if (options.report) {
        double emulated_seconds = static_cast<double>(machine.clock.now_us()) / 1e6;
        double speed = wall_seconds > 0 ? emulated_seconds / wall_seconds : 0;
        std::printf("frames %lld, emulated %.3f s, wall %.3f s, speed %.2fx real time\n",
                    static_cast<long long>(driver.frames_run()), emulated_seconds, wall_seconds, speed);
    }
    std::fflush(stdout);
    return all_written ? exit_done : exit_output_failed;
}

}  // namespace

int run_session(const Options& options) {
    // Everything the command line names is checked before the machine starts, so a mistake
    // costs no run and touches no file.
    std::vector<KeyEvent> keys;
    FilePlaces places;
    std::string error = gather_key_events(options, keys);
    if (error.empty()) error = check_tape_to_load(options);
    if (error.empty()) error = check_outputs(options);
    if (error.empty()) error = find_file_places(options, places);
    if (!error.empty()) {
        complain(error);
        return exit_bad_input;
    }
    Session session(options, places, std::move(keys));
    return session.run();
}

}  // namespace runner
