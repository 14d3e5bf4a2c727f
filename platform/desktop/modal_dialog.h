// A dialog template run as a modal GTK window on the calling thread: its controls placed in
// dialog units, its procedure called with WM_INITDIALOG, then WM_COMMAND for buttons, Enter
// (IDOK, or the focused button) and Escape or the close button (IDCANCEL), and WM_HSCROLL when
// the user moves a slider.
#pragma once

#include <cstdint>

#include "platform/desktop/modal_stack.h"
#include "platform/platform.h"

typedef struct _GtkWindow GtkWindow;
typedef struct _GdkPixbuf GdkPixbuf;

namespace platform::desktop {

// Answers the code the procedure ended the dialog with.
int32_t run_modal_dialog(const DialogDescription& description, Window owner, GtkWindow* parent, GdkPixbuf* icon,
                         const DialogProcedure& procedure, ModalStack& modals);

}  // namespace platform::desktop
