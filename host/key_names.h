// The names of the host's keys in the program's settings file (host/app_settings.h), for the
// virtual-key codes the platform delivers (platform/desktop/key_codes.cpp): letters, digits,
// F1-F24, the keypad, the editing and lock keys and the punctuation keys of a US layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The code a name stands for, in any mix of upper and lower case: a key's name, "none" (0, no
// key), or "0x" and one or two hex digits for any code, named or not. Nothing for anything else.
std::optional<uint8_t> key_code_of(std::string_view name);

// The name of the key: "none" for 0, its name where it has one, else "0x" and two upper-case
// hex digits. key_code_of gives the code back.
std::string key_name(uint8_t code);
