#include "host/desktop/application.h"

#include <cstdio>
#include <filesystem>

#include "host/desktop/resources.h"
#include "host/host_state.h"
#include "host/rom_files.h"
#include "host/settings.h"
#include "host/state/machine_file.h"
#include "platform/platform.h"

namespace {
platform::Platform& desktop() { return platform::current(); }

Application* running_application = nullptr;
}  // namespace

bool Application::start(const StartOptions& options) {
    places = options.directory.empty() ? FilePlaces::of_program(host.program_directory) : FilePlaces::in(options.directory);
    load_settings(places.settings_folder);
    const AppSettingsRead own = read_app_settings(places.settings_folder + APP_SETTINGS_FILE_NAME);
    for (const std::string& warning : own.warnings) std::fprintf(stderr, "pellanvortix: %s\n", warning.c_str());
    settings = own.settings;
    settings_as_read = settings;
    slots = std::make_unique<StateSlots>(settings.states_folder.empty() ? default_states_folder() : settings.states_folder);
    assembled = std::make_unique<Machine>(places.machine_paths(), events);
    // A dead screen is never a mystery.
    report_missing_rom_files(stderr, "pellanvortix", places.rom_folders);
    main_window = std::make_unique<MainWindow>(*assembled);
    if (!desktop().create_main_window(resources::main_window(),
                                      [this](const platform::Message& m) { return main_window->procedure(m); })) {
        return false;
    }
    desktop().show_window(platform::Window::main);
    desktop().update_window(platform::Window::main);
    desktop().create_screen_window([this](const platform::Message& m) { return screen_window.procedure(m); });
    assembled->power_on();
    output = std::make_unique<SoundOutput>(desktop(), *assembled->sound);
    main_window->sound_output = output.get();
    screen_window.show(assembled->display.get());
    desktop().show_window(platform::Window::screen);
    assembled->apply_settings(host.settings);
    host.frame_skip = frame_skip_for(host.settings.frame_skip_digit);
    pacer = std::make_unique<FramePacer>(
        desktop(), FramePacer::Hooks{
                       .run_frame =
                           [this](bool draw) {
                               player->before_frame();
                               return debug->run_frame(draw);
                           },
                       .feed_sound = [this] { assembled->feed_sound(); },
                       .screen_changed = [] { desktop().invalidate(platform::Window::screen, false); },
                       .meters_changed = [] { desktop().invalidate(platform::Window::main, false); },
                   });
    time = std::make_unique<TimeControls>(*assembled, *pacer);
    time->play_through(output.get());
    time->warp_on_tape_motor(settings.warp_on_tape_motor);
    main_window->time = time.get();
    main_window->own_keys = command_keys(settings);
    main_window->use_slots(slots.get());
    player = std::make_unique<PlayerCommands>(*assembled, settings);
    main_window->player = player.get();
    player->show_settings();
    debug = std::make_unique<DebugWindow>(*assembled, *time);
    main_window->debug = debug.get();
    start_as_asked(options);
    return true;
}

// A state first, then the tape, which goes in as a dropped file does.
void Application::start_as_asked(const StartOptions& options) {
    if (!options.state_file.empty()) {
        std::string error;
        std::vector<std::string> notes;
        if (!state::load_state_file(*assembled, options.state_file, error, notes)) notes.push_back("The state was not loaded: " + error);
        for (const std::string& note : notes) {
            desktop().message_box(platform::Window::main, note, resources::TITLE, platform::Buttons::ok, platform::Icon::none);
        }
    }
    if (!options.tape.empty()) {
        std::error_code error;
        const std::filesystem::path path = std::filesystem::absolute(options.tape, error);
        desktop().post_message({platform::Window::main, platform::WM_DROPFILES, 0, 0, error ? options.tape : path.string()});
    }
    if (options.type_load_command) player->type_load_command_at_prompt();
}

void Application::write_app_settings_if_changed() {
    if (settings == settings_as_read) return;
    std::string error;
    if (write_app_settings(places.settings_folder + APP_SETTINGS_FILE_NAME, settings, error)) {
        settings_as_read = settings;
    } else {
        std::fprintf(stderr, "pellanvortix: %s\n", error.c_str());
    }
}

int Application::run() {
    // Pacing starts with the loop, not with the start-up before it.
    pacer->pacing_base = desktop().tick_count_ms();
    return pacer->run([this] { return handle_one_message(); });
}

FramePacer::MessageTurn Application::handle_one_message() {
    if (!desktop().message_waiting()) return {};
    platform::Message message;
    // A false answer means quit, with the exit code in lparam; closing the main window posts 0.
    if (!desktop().get_message(message)) return {FramePacer::MessageTurn::quit, static_cast<int>(message.lparam)};
    desktop().dispatch_message(message);
    return {FramePacer::MessageTurn::handled};
}

void Application::keep_files() {
    assembled->memory->tape.take_back_unfinished_record();
    save_settings(assembled->sound->volume);
    write_app_settings_if_changed();
}

// In the shutdown order: the sound output, then the machine; the settings are written for a
// machine that was powered on, so a start-up abandoned before that writes no file.
Application::~Application() {
    const bool write_settings = powered_on();
    const int32_t volume = write_settings ? assembled->sound->volume : 0;
    if (main_window) {
        main_window->sound_output = nullptr;
        main_window->time = nullptr;
        main_window->use_slots(nullptr);
        main_window->player = nullptr;
        main_window->debug = nullptr;
    }
    debug.reset();
    player.reset();
    time.reset();
    pacer.reset();
    output.reset();
    assembled.reset();
    if (write_settings) {
        save_settings(volume);
        write_app_settings_if_changed();
    }
}

int run_application(const StartOptions& options) {
    Application application;
    running_application = &application;
    const int exit_code = application.start(options) ? application.run() : 0;
    running_application = nullptr;
    return exit_code;
}

void keep_files_at_an_abrupt_end() {
    if (running_application && running_application->powered_on()) running_application->keep_files();
}
