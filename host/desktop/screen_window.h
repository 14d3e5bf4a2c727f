// The screen window: a bordered child of the main window showing the display's 320 x 200
// picture doubled (640 x 400, centred) or, with Stretch on, across the client width and 600
// pixels high from the top-left corner.
#pragma once

#include <cstdint>

#include "platform/platform.h"

class DISPLAY;

class ScreenWindow {
public:
    // Places and sizes the window for the Stretch setting. The window's own creation centres the
    // doubled picture slightly differently from the Stretch command turning stretching off.
    enum class Placement { at_creation, by_command };
    static void place(bool stretched, Placement when);

    // The display appears only after the window: it is linked once it exists.
    void show(const DISPLAY* picture) { display = picture; }

    intptr_t procedure(const platform::Message& message);

private:
    const DISPLAY* display = nullptr;
};
