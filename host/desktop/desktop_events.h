// How the machine's events reach the desktop user: the data recorder's notices become the
// TAPE_NOTIFY command that the main window handles in its turn, its messages and a faulty
// key-assign file message boxes, as they always were.
#pragma once

#include "device/machine_events.h"

class DesktopEvents final : public MachineEvents {
public:
    void tape_notice(int32_t code) override;
    void tape_message(const std::string& text) override;
    void key_assign_fault(const std::string& text) override;
};
