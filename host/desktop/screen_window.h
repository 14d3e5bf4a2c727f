// The screen window: a bordered child of the main window showing the display's 320 x 200
// picture at the largest whole scale that fits above the status lines, centred (doubled in the
// window as it first opens), or, with Stretch on, across the client width and 600 pixels high
// from the top-left corner.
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
    // The largest whole scale of the picture that fits the client area with its border and the
    // status lines; 1 when none does.
    static int32_t scale_that_fits(const platform::Rect& client);

    // The display appears only after the window: it is linked once it exists.
    void show(const DISPLAY* picture) { display = picture; }

    intptr_t procedure(const platform::Message& message);

private:
    const DISPLAY* display = nullptr;
};
