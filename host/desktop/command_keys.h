// The host keys of our own commands, out of the keys no machine key uses (Pause, Scroll Lock,
// the keypad's operators). A key-assign file that gives one of them a meaning keeps it for the
// machine; the command's menu item then serves. The README's key table lists these.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

struct CommandKey {
    uint8_t vk;
    uint32_t command;
    bool held;  // acts while held (warp, rewind) rather than once per press
};

const std::vector<CommandKey>& command_keys();
std::optional<CommandKey> command_key(uint8_t vk);
