#include "host/desktop/state_slots.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <utility>

#include "host/file_places.h"
#include "host/state/machine_file.h"

namespace {

std::string local_time_text(int64_t unix_seconds) {
    const std::time_t moment = static_cast<std::time_t>(unix_seconds);
    std::tm parts{};
    localtime_r(&moment, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

}  // namespace

std::string default_states_folder() { return user_data_folder() + "states"; }

StateSlots::StateSlots(std::string states_folder) : folder(std::move(states_folder)) {}

std::string StateSlots::path(int slot) const { return folder + "/slot-" + std::to_string(slot) + ".pvstate"; }

// The time of saving the file holds; a slot whose file cannot be read shows as empty.
std::string StateSlots::saved_at(int slot) const {
    std::string error;
    const std::optional<std::vector<uint8_t>> bytes = state::read_state_file(path(slot), error);
    if (!bytes) return "empty";
    const std::optional<state::StateFile> file = state::decode(*bytes, error);
    return file ? local_time_text(file->saved_at_unix_seconds) : "unreadable";
}

std::string StateSlots::save_label(int slot) const {
    return "Save to slot " + std::to_string(slot) + " (" + saved_at(slot) + ")";
}

std::string StateSlots::load_label(int slot) const {
    return "Load from slot " + std::to_string(slot) + " (" + saved_at(slot) + ")";
}

bool StateSlots::save(Machine& machine, int slot, std::string& message) const {
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    std::string error;
    if (!state::save_state_file(machine, path(slot), error)) {
        message = "The state was not saved: " + error;
        return false;
    }
    message = "State saved to slot " + std::to_string(slot);
    return true;
}

bool StateSlots::load(Machine& machine, int slot, std::string& message, std::vector<std::string>& notes) const {
    std::string error;
    if (!state::load_state_file(machine, path(slot), error, notes)) {
        message = "The state was not loaded: " + error;
        return false;
    }
    message = "State loaded from slot " + std::to_string(slot);
    return true;
}
