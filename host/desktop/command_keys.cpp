#include "host/desktop/command_keys.h"

#include <algorithm>

#include "host/desktop/commands.h"

namespace {
constexpr uint8_t VK_PAUSE = 0x13;
constexpr uint8_t VK_SCROLL = 0x91;
constexpr uint8_t VK_ADD = 0x6B;       // keypad +
constexpr uint8_t VK_SUBTRACT = 0x6D;  // keypad -
constexpr uint8_t VK_MULTIPLY = 0x6A;  // keypad *
constexpr uint8_t VK_DIVIDE = 0x6F;    // keypad /
constexpr uint8_t VK_NUMPAD1 = 0x61;   // keypad 1, with Num Lock on
}  // namespace

const std::vector<CommandKey>& command_keys() {
    static const std::vector<CommandKey> keys = {
        {VK_PAUSE, command::PAUSE, false},
        {VK_SCROLL, command::STEP_FRAME, false},
        {VK_ADD, command::WARP, true},
        {VK_SUBTRACT, command::REWIND, true},
        {VK_MULTIPLY, command::SAVE_STATE, false},
        {VK_DIVIDE, command::LOAD_STATE, false},
        {VK_NUMPAD1, command::SLOT_1, false},
        {VK_NUMPAD1 + 1, command::SLOT_1 + 1, false},
        {VK_NUMPAD1 + 2, command::SLOT_1 + 2, false},
        {VK_NUMPAD1 + 3, command::SLOT_1 + 3, false},
    };
    return keys;
}

std::optional<CommandKey> command_key(uint8_t vk) {
    const std::vector<CommandKey>& keys = command_keys();
    const auto found = std::find_if(keys.begin(), keys.end(), [vk](const CommandKey& key) { return key.vk == vk; });
    if (found == keys.end()) return std::nullopt;
    return *found;
}
