// The desktop program: start-up in its fixed order (the settings from the program directory, the
// machine's devices, the main window and its screen window, then the display and the sound, the
// first reset and picture), the frame loop paced to real time, and shutdown in order with the
// settings written back.
#pragma once

#include <memory>
#include <string>

#include "host/desktop/debug_window.h"
#include "host/desktop/desktop_events.h"
#include "host/desktop/main_window.h"
#include "host/desktop/player_commands.h"
#include "host/desktop/screen_window.h"
#include "host/desktop/state_slots.h"
#include "host/desktop/time_controls.h"
#include "host/file_places.h"
#include "host/frame_pacer.h"
#include "host/machine.h"
#include "host/sound_output.h"

// What the command line asks of the start-up.
struct StartOptions {
    std::string tape;                // inserted as the read tape; empty: none
    bool type_load_command = false;  // and L typed once the monitor waits for a command
    std::string state_file;          // the machine put in this state; empty: none
    std::string directory;           // every file of the program in this folder; empty: its own places
};

class Application {
public:
    Application() = default;
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Everything up to the frame loop; false when the main window could not be created.
    bool start(const StartOptions& options = {});
    // The frame loop: one waiting message a turn, frames when they are due. Answers the quit
    // message's exit code.
    int run();
    // One turn's message, when one waits.
    FramePacer::MessageTurn handle_one_message();

    Machine& machine() { return *assembled; }
    TimeControls& time_controls() { return *time; }
    DebugWindow& debug_window() { return *debug; }
    // Whether start() got as far as powering the machine on.
    bool powered_on() const { return output != nullptr; }
    // What must not be lost however the program ends: the save tape without a half-written
    // record, and the settings.
    void keep_files();

private:
    DesktopEvents events;
    std::unique_ptr<Machine> assembled;
    std::unique_ptr<MainWindow> main_window;
    ScreenWindow screen_window;
    std::unique_ptr<SoundOutput> output;
    std::unique_ptr<FramePacer> pacer;
    std::unique_ptr<TimeControls> time;
    void start_as_asked(const StartOptions& options);
    void write_app_settings_if_changed();

    FilePlaces places;
    AppSettings settings;
    AppSettings settings_as_read;
    std::unique_ptr<StateSlots> slots;
    std::unique_ptr<PlayerCommands> player;
    std::unique_ptr<DebugWindow> debug;
};

// The whole program's life: start-up, the loop, shutdown. Answers the exit code: 0 when the main
// window could not be created, otherwise the quit message's.
int run_application(const StartOptions& options = {});

// For an end the frame loop never sees (the display gone): what shutdown would keep is kept,
// if the running application got as far as powering the machine on.
void keep_files_at_an_abrupt_end();
