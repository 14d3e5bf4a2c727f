/*
 * Builds the machine and its two windows, then lets a frame pacer alternate frames with desktop
 * messages until the quit message arrives. start() has to succeed before run(), whose callbacks
 * use the schedule that start() creates last. run_application() also publishes the application
 * through a file-level pointer, so that the abrupt-end handler can reach the tape and settings
 * from outside the loop.
 */
#include "host/desktop/application.h"

#include <cstdio>

#include "host/desktop/resources.h"
#include "host/host_state.h"
#include "host/rom_files.h"
#include "host/settings.h"
#include "platform/platform.h"

namespace {
platform::Platform& desktop() { return platform::current(); }

Application* running_application = nullptr;
}  // namespace

bool Application::start() {
    assembled = std::make_unique<Machine>();
    // A dead screen is never a mystery: the first device has found the program's directory.
    report_missing_rom_files(stderr, "pellanvortix", host.program_directory);
    // Must exist before the window is created, because the window's callback calls through this
    // pointer.
    main_window = std::make_unique<MainWindow>(*assembled);
    if (!desktop().create_main_window(resources::main_window(),
                                      [this](const platform::Message& m) { return main_window->procedure(m); })) {
        return false;
    }
    desktop().show_window(platform::Window::main);
    desktop().update_window(platform::Window::main);
    desktop().create_screen_window([this](const platform::Message& m) { return screen_window.procedure(m); });
    assembled->power_on();
    // The display is handed over only after power_on(); until then the screen window's paint draws
    // nothing.
    screen_window.show(assembled->display.get());
    desktop().show_window(platform::Window::screen);
    assembled->apply_settings();
    // Set last on purpose: powered_on() tests this pointer, so a failed start never counts as
    // powered on.
    schedule = std::make_unique<FrameSchedule>(*assembled->memory, *assembled->cpu, *assembled->display);
    return true;
}

int Application::run() {
    FramePacer pacer({
        .run_frame = [this](bool draw) { return schedule->run_frame(draw); },
        .feed_sound = [this] { schedule->feed_sound(); },
        .screen_changed = [] { desktop().invalidate(platform::Window::screen, false); },
        .meters_changed = [] { desktop().invalidate(platform::Window::main, false); },
    });
    return pacer.run([this] { return handle_one_message(); });
}

FramePacer::MessageTurn Application::handle_one_message() {
    if (!desktop().message_waiting()) return {};
    platform::Message message;
    // A false answer means quit, with the exit code in lparam; closing the main window posts 0.
    if (!desktop().get_message(message)) return {FramePacer::MessageTurn::quit, static_cast<int>(message.lparam)};
    desktop().dispatch_message(message);
    return {FramePacer::MessageTurn::handled};
}

int run_application() {
    Application application;
    running_application = &application;
    const int exit_code = application.start() ? application.run() : 0;
    // Cleared while the application still exists, so a later abrupt end finds null, not a
    // destroyed object.
    running_application = nullptr;
    return exit_code;
}

void keep_files_at_an_abrupt_end() {
    if (!running_application || !running_application->powered_on()) return;
    running_application->machine().memory->tape.take_back_unfinished_record();
    save_settings();
}
