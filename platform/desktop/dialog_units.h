// Dialog templates are laid out in dialog units: a quarter of the dialog font's average
// character width across, an eighth of its height down.
#pragma once

#include <cstdint>

namespace platform::desktop {

struct DialogBaseUnits {
    int32_t average_char_width = 0;  // pixels
    int32_t char_height = 0;         // pixels
};

inline int32_t dialog_x_to_pixels(int32_t units, const DialogBaseUnits& base) {
    return units * base.average_char_width / 4;
}

inline int32_t dialog_y_to_pixels(int32_t units, const DialogBaseUnits& base) {
    return units * base.char_height / 8;
}

}  // namespace platform::desktop
