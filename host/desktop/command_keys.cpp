#include "host/desktop/command_keys.h"

#include <algorithm>

#include "host/desktop/commands.h"

namespace {

// The main window's command for each of the program's commands.
std::optional<uint32_t> command_of(AppCommand command) {
    switch (command) {
        case AppCommand::pause: return command::PAUSE;
        case AppCommand::step_frame: return command::STEP_FRAME;
        case AppCommand::warp: return command::WARP;
        case AppCommand::rewind: return command::REWIND;
        case AppCommand::save_state: return command::SAVE_STATE;
        case AppCommand::load_state: return command::LOAD_STATE;
        case AppCommand::slot_1: return command::SLOT_1;
        case AppCommand::slot_2: return command::SLOT_1 + 1;
        case AppCommand::slot_3: return command::SLOT_1 + 2;
        case AppCommand::slot_4: return command::SLOT_1 + 3;
        case AppCommand::menu_bar: return command::MENU_BAR;
        case AppCommand::fullscreen: return command::FULLSCREEN;
        case AppCommand::screenshot: return command::SCREENSHOT;
    }
    return std::nullopt;
}

}  // namespace

std::vector<CommandKey> command_keys(const AppSettings& settings) {
    std::vector<CommandKey> keys;
    for (const AppCommandKey& entry : APP_COMMAND_KEYS) {
        const std::optional<uint32_t> id = command_of(entry.command);
        const uint8_t vk = settings.key(entry.command);
        if (id && vk != 0) keys.push_back({vk, *id, entry.held});
    }
    return keys;
}

std::optional<CommandKey> command_key(const std::vector<CommandKey>& keys, uint8_t vk) {
    const auto found = std::find_if(keys.begin(), keys.end(), [vk](const CommandKey& key) { return key.vk == vk; });
    if (found == keys.end()) return std::nullopt;
    return *found;
}
