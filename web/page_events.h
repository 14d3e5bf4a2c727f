// How the machine's events reach the page, through its platform layer: the data recorder's
// notices wait in the platform's queue until the glue hands them to the page after the frames
// it ran (so the page's tape controls never change in the middle of a frame), and the
// recorder's messages and a faulty key-assign file become message boxes, which the page shows.
#pragma once

#include <vector>

#include "device/machine_events.h"
#include "platform/platform.h"

class PageEvents final : public MachineEvents {
public:
    explicit PageEvents(platform::Platform& page_platform) : page(page_platform) {}

    void tape_notice(int32_t code) override;
    void tape_message(const std::string& text) override;
    void key_assign_fault(const std::string& text) override;

    // The notices that came since the last call, oldest first. Anything else in the queue is
    // dropped: the page has no window that would take it.
    std::vector<int32_t> take_notices();

private:
    platform::Platform& page;
};
