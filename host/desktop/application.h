// The desktop program: start-up in its fixed order (the settings from the program directory, the
// machine's devices, the main window and its screen window, then the display and the sound, the
// first reset and picture), the frame loop paced to real time, and shutdown in order with the
// settings written back.
#pragma once

#include <memory>

#include "host/desktop/debug_window.h"
#include "host/desktop/desktop_events.h"
#include "host/desktop/main_window.h"
#include "host/desktop/screen_window.h"
#include "host/desktop/time_controls.h"
#include "host/frame_pacer.h"
#include "host/machine.h"
#include "host/sound_output.h"

class Application {
public:
    Application() = default;
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Everything up to the frame loop; false when the main window could not be created.
    bool start();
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
    std::unique_ptr<DebugWindow> debug;
};

// The whole program's life: start-up, the loop, shutdown. Answers the exit code: 0 when the main
// window could not be created, otherwise the quit message's.
int run_application();

// For an end the frame loop never sees (the display gone): what shutdown would keep is kept,
// if the running application got as far as powering the machine on.
void keep_files_at_an_abrupt_end();
