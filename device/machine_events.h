// What the emulated machine tells its owner: the data recorder's notices and messages and a
// fault in a key-assign file. The owner decides how they reach the user (a message box, a line
// on standard error, a menu state); the machine only reports.
#pragma once

#include <cstdint>
#include <string>

class MachineEvents {
public:
    // TAPE_AT_TOP, TAPE_IN_MIDDLE or TAPE_WRITTEN (tape/data_recorder.h).
    virtual void tape_notice(int32_t code) = 0;
    // A message of the data recorder ("End of a tape", "Fail Loading", ...).
    virtual void tape_message(const std::string& text) = 0;
    // The line of a key-assign file that could not be read, and why.
    virtual void key_assign_fault(const std::string& text) = 0;

protected:
    ~MachineEvents() = default;
};

// An owner that wants none of them.
class IgnoredEvents final : public MachineEvents {
public:
    void tape_notice(int32_t) override {}
    void tape_message(const std::string&) override {}
    void key_assign_fault(const std::string&) override {}
};
