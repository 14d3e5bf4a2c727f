#include "platform/desktop/sdl_gamepads.h"

#include <SDL.h>

namespace platform::desktop {

namespace {

// The stick counts as a direction past 40% of its travel and lets go below 25%, so that a
// stick resting near the threshold does not chatter.
constexpr int16_t STICK_PRESS = 13000;
constexpr int16_t STICK_RELEASE = 8000;

std::optional<PadButton> pad_button(uint8_t sdl_button) {
    switch (sdl_button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::right;
        case SDL_CONTROLLER_BUTTON_A: return PadButton::a;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::b;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::x;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::y;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::start;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::back;
        default: return std::nullopt;
    }
}

}  // namespace

SdlGamepads::SdlGamepads() { available = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

SdlGamepads::~SdlGamepads() {
    for (const auto& [instance, pad] : pads) SDL_GameControllerClose(pad);
    if (available) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::poll(const Report& report) {
    if (!available) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_CONTROLLERDEVICEADDED: open_pad(event.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: close_pad(event.cdevice.which, report); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const std::optional<PadButton> button = pad_button(event.cbutton.button)) {
                    set(event.cbutton.which, *button, event.type == SDL_CONTROLLERBUTTONDOWN, report);
                }
                break;
            case SDL_CONTROLLERAXISMOTION: stick(event.caxis.which, event.caxis.axis, event.caxis.value, report); break;
            default: break;
        }
    }
}

void SdlGamepads::open_pad(int device_index) {
    SDL_GameController* pad = SDL_GameControllerOpen(device_index);
    if (!pad) return;
    const int32_t instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    if (pads.count(instance)) {
        SDL_GameControllerClose(pad);
        return;
    }
    pads[instance] = pad;
}

void SdlGamepads::close_pad(int32_t instance, const Report& report) {
    const auto pad = pads.find(instance);
    if (pad == pads.end()) return;
    for (int button = 0; button < PAD_BUTTONS; ++button) set(instance, static_cast<PadButton>(button), false, report);
    SDL_GameControllerClose(pad->second);
    pads.erase(pad);
    held.erase(instance);
}

bool SdlGamepads::held_by_any(PadButton button) const {
    for (const auto& [instance, buttons] : held) {
        if (buttons[static_cast<size_t>(button)]) return true;
    }
    return false;
}

void SdlGamepads::set(int32_t instance, PadButton button, bool down, const Report& report) {
    if (!pads.count(instance)) return;
    Held& buttons = held[instance];
    const auto place = static_cast<size_t>(button);
    if (buttons[place] == down) return;
    const bool before = held_by_any(button);
    buttons[place] = down;
    if (held_by_any(button) != before) report(button, down);
}

void SdlGamepads::stick(int32_t instance, int axis, int16_t value, const Report& report) {
    PadButton negative = PadButton::left;
    PadButton positive = PadButton::right;
    if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        negative = PadButton::up;
        positive = PadButton::down;
    } else if (axis != SDL_CONTROLLER_AXIS_LEFTX) {
        return;
    }
    if (value <= -STICK_PRESS) set(instance, negative, true, report);
    if (value > -STICK_RELEASE) set(instance, negative, false, report);
    if (value >= STICK_PRESS) set(instance, positive, true, report);
    if (value < STICK_RELEASE) set(instance, positive, false, report);
}

}  // namespace platform::desktop
