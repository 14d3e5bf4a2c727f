// The host keys of our own commands, as the program's settings file gives them (by default out
// of the keys no machine key uses: Pause, Scroll Lock, the keypad's). A key-assign file that
// gives one of them a meaning keeps it for the machine; the command's menu item then serves.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "host/app_settings.h"

struct CommandKey {
    uint8_t vk;
    uint32_t command;
    bool held;  // acts while held (warp, rewind) rather than once per press
};

// The main window's commands of the table's keys.
std::vector<CommandKey> command_keys(const AppSettings& settings);
std::optional<CommandKey> command_key(const std::vector<CommandKey>& keys, uint8_t vk);
