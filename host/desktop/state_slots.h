// The State menu's four slots: state files in the states folder, each shown in its menu items
// with the time it was saved, and the slot the keypad's keys save to and load from.
#pragma once

#include <string>
#include <vector>

struct Machine;

class StateSlots {
public:
    static constexpr int count = 4;

    // folder: where the slot files go, made when the first is saved.
    explicit StateSlots(std::string folder);

    std::string path(int slot) const;
    // "Save to slot 1 (2027-01-03 21:30:05)", "Load from slot 2 (empty)".
    std::string save_label(int slot) const;
    std::string load_label(int slot) const;

    // Each answers a one-line message for the user: what was done, or why it was not.
    bool save(Machine& machine, int slot, std::string& message) const;
    bool load(Machine& machine, int slot, std::string& message, std::vector<std::string>& notes) const;

    int current = 1;

private:
    std::string saved_at(int slot) const;

    std::string folder;
};

// $XDG_DATA_HOME/pellanvortix/states, or ~/.local/share/pellanvortix/states.
std::string default_states_folder();
