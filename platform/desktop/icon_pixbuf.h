// The application's icon as GTK shows it.
#pragma once

#include "platform/platform.h"

typedef struct _GdkPixbuf GdkPixbuf;

namespace platform::desktop {

// Null for an empty icon; 0 pixels become transparent. The caller owns the reference.
GdkPixbuf* icon_pixbuf(const IconImage& icon);

}  // namespace platform::desktop
