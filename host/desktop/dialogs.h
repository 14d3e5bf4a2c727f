// The About box and the Sound volume dialog: modal, owned by the main window, centred on its
// client area. The volume dialog changes the volume it is given only when OK is pressed.
#pragma once

#include "platform/platform.h"

// Runs the dialog to its end; the caller mutes the sound before and resumes it after.
void run_about_dialog();
void run_volume_dialog(int32_t& volume);

// Centres the dialog on the main window's client size, as screen coordinates from the screen's
// top-left corner, not offset by where the main window is.
void center_on_parent(platform::DialogWindow& dialog);

bool about_procedure(platform::DialogWindow& dialog, const platform::Message& message);
bool volume_procedure(int32_t& volume, platform::DialogWindow& dialog, const platform::Message& message);
