// Input > Gamepad buttons: each button of a gamepad and the host key it presses, chosen with
// the arrows among the keys the machine's key rules use (or none). OK keeps the choice.
#pragma once

#include <cstdint>
#include <vector>

#include "host/app_settings.h"
#include "platform/platform.h"

class KEYBOARD;

using GamepadKeys = std::array<uint8_t, GAMEPAD_BUTTON_KEYS.size()>;

// The keys a button can press: none, then in code order every named host key that presses a
// key of the matrix under the rules in force.
std::vector<uint8_t> gamepad_key_choices(const KEYBOARD& keyboard);

platform::DialogDescription gamepad_dialog();
bool gamepad_procedure(GamepadKeys& keys, const std::vector<uint8_t>& choices, platform::DialogWindow& dialog,
                       const platform::Message& message);
// Answers whether OK was pressed; keys holds the choice then.
bool run_gamepad_dialog(const KEYBOARD& keyboard, GamepadKeys& keys);
