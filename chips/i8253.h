// The 8253 interval timer at E004-E007. Counter 0 only sets the tone's pitch (it is never
// decremented); counters 1 and 2 cascade on scan-line ticks into the timer interrupt.
#pragma once

#include <cstdint>

#include "device/device.h"

class I8253 final : public DEVICE {
public:
    void write_port8(uint32_t port, uint32_t value) override;
    uint32_t read_port8(uint32_t port) override;
    void on_event(int32_t id, int32_t argument) override;  // one scan line

    DEVICE* irq_target = nullptr;
    DEVICE* ppi = nullptr;
    int32_t irq_signal = 0;
    uint32_t irq_mask = 0;
    int32_t read_toggle[3] = {};
    int32_t write_toggle[3] = {};
    uint8_t low_byte[3] = {};
    uint32_t reload1 = 0;
    uint32_t reload2 = 0;
    double counter1 = 0;
    double counter2 = 0;
    uint32_t saved_count0 = 0;
    int32_t access_pending = 0;
    uint32_t count0 = 0;

private:
    void write_tone_count(uint8_t value);
    void write_control(uint8_t value);
    bool timer_interrupt_enabled();
};
