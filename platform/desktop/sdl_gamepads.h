// Gamepads through SDL2's game controller support: the pads plugged in now and later, their
// buttons, d-pad and left stick told as PadButtons going down and up. With no pad, or no
// joystick support on the host, nothing is ever told.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "platform/platform.h"

typedef struct _SDL_GameController SDL_GameController;

namespace platform::desktop {

class SdlGamepads {
public:
    using Report = std::function<void(PadButton button, bool down)>;

    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Takes SDL's waiting events: pads come and go, and each change of a button that no other
    // pad holds is reported. A pad unplugged lets go of what it held.
    void poll(const Report& report);

private:
    using Held = std::bitset<PAD_BUTTONS>;

    void open_pad(int device_index);
    void close_pad(int32_t instance, const Report& report);
    void set(int32_t instance, PadButton button, bool down, const Report& report);
    void stick(int32_t instance, int axis, int16_t value, const Report& report);
    bool held_by_any(PadButton button) const;

    bool available = false;
    std::map<int32_t, SDL_GameController*> pads;  // by joystick instance id
    std::map<int32_t, Held> held;
};

}  // namespace platform::desktop
