#include "bus/interrupt.h"

void INTERRUPT::reset() {
    request_input = 0;
    enable_input = 1;
}

void INTERRUPT::receive_signal(int32_t id, uint32_t value, uint32_t mask) {
    uint8_t level = (value & mask) ? 1 : 0;
    if (id == SIG_INT_REQUEST) {
        request_input = level;
    } else if (id == SIG_INT_ENABLE) {
        enable_input = level;
    }
    // Level-triggered on arrival: any signal re-raises the request while both inputs hold.
    if (request_input && enable_input && target) target->set_interrupt_request(true, true, 1);
}
