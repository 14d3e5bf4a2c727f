// A machine owner that records every event in the order it came.
#pragma once

#include <string>
#include <vector>

#include "device/machine_events.h"

class RecordingEvents final : public MachineEvents {
public:
    void tape_notice(int32_t code) override { notices.push_back(code); }
    void tape_message(const std::string& text) override { messages.push_back(text); }
    void key_assign_fault(const std::string& text) override { faults.push_back(text); }

    std::vector<int32_t> notices;
    std::vector<std::string> messages;
    std::vector<std::string> faults;
};
