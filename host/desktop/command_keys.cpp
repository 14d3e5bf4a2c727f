#include "host/desktop/command_keys.h"

#include <algorithm>

#include "host/desktop/commands.h"

namespace {
constexpr uint8_t VK_PAUSE = 0x13;
constexpr uint8_t VK_SCROLL = 0x91;
constexpr uint8_t VK_ADD = 0x6B;       // keypad +
constexpr uint8_t VK_SUBTRACT = 0x6D;  // keypad -
}  // namespace

const std::vector<CommandKey>& command_keys() {
    static const std::vector<CommandKey> keys = {
        {VK_PAUSE, command::PAUSE, false},
        {VK_SCROLL, command::STEP_FRAME, false},
        {VK_ADD, command::WARP, true},
        {VK_SUBTRACT, command::REWIND, true},
    };
    return keys;
}

std::optional<CommandKey> command_key(uint8_t vk) {
    const std::vector<CommandKey>& keys = command_keys();
    const auto found = std::find_if(keys.begin(), keys.end(), [vk](const CommandKey& key) { return key.vk == vk; });
    if (found == keys.end()) return std::nullopt;
    return *found;
}
