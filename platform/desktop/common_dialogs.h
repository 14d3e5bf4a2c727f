// Message boxes and the open and save file choosers, modal on the calling thread.
#pragma once

#include <string>

#include "platform/desktop/modal_stack.h"
#include "platform/platform.h"

typedef struct _GtkWindow GtkWindow;

namespace platform::desktop {

// `parent` null: an unowned box.
Answer run_message_box(GtkWindow* parent, const std::string& text, const std::string& caption, Buttons buttons,
                       Icon icon, ModalStack& modals);

// Answers true with the chosen full path in dialog.file_name. The save chooser asks nothing
// about replacing a file.
bool run_file_chooser(FileDialog& dialog, bool save, GtkWindow* parent, ModalStack& modals);

// A filter pattern as the desktop system matches it: without regard to case, "*.*" being
// every file.
std::string chooser_pattern(const std::string& pattern);

}  // namespace platform::desktop
