// The interrupt line between the timer and the processor: two inputs ANDed together; while
// both are set, every arriving signal asks the processor for a maskable interrupt again.
#pragma once

#include <cstdint>

#include "device/device.h"

class INTERRUPT final : public DEVICE {
public:
    static constexpr int32_t SIG_INT_REQUEST = 0;
    static constexpr int32_t SIG_INT_ENABLE = 1;

    void reset() override;
    void receive_signal(int32_t id, uint32_t value, uint32_t mask) override;
    // The vector byte the processor takes when it accepts the request.
    uint32_t acknowledge_interrupt() override { return 0; }

    template <class Archive>
    void state(Archive& archive) {
        archive.field(request_input);
        archive.field(enable_input);
    }

    DEVICE* target = nullptr;
    uint8_t request_input = 0;
    uint8_t enable_input = 0;
};
