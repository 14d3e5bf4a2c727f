#include "chips/i8253.h"

#include "host/host_state.h"
#include "sound/sound_stream.h"

namespace {

constexpr uint32_t PORT_CONTROL = 3;
constexpr uint32_t CONTROL_TONE_ON = 0x30;
constexpr uint32_t CONTROL_TONE_OFF_MODE2 = 0x34;
constexpr uint32_t CONTROL_TONE_OFF_MODE3 = 0x36;
constexpr uint32_t PORT_C_TIMER_ENABLE = 0x04;

void tell_sound(uint32_t count) {
    if (host.sound) host.sound->generate_to_now(static_cast<int32_t>(count), 1);
}

// A counter loaded with 1 runs as if loaded with 2.
double effective_start(uint32_t reload) { return reload == 1 ? 2.0 : static_cast<double>(reload); }

}  // namespace

void I8253::write_port8(uint32_t port, uint32_t value) {
    const uint8_t v = static_cast<uint8_t>(value);
    port &= 3;
    if (port == PORT_CONTROL) {
        write_control(v);
        return;
    }
    if (port == 0) {
        write_tone_count(v);
        return;
    }
    uint32_t& reload = port == 1 ? reload1 : reload2;
    double& counter = port == 1 ? counter1 : counter2;
    if (!write_toggle[port]) {
        low_byte[port] = v;
        reload = v;
        counter = v;
        write_toggle[port] = 1;
        access_pending = 1;
    } else {
        reload = static_cast<uint32_t>(v) * 256 + low_byte[port];
        write_toggle[port] = 0;
        counter = effective_start(reload);
        access_pending = 0;
    }
}

void I8253::write_tone_count(uint8_t v) {
    if (!write_toggle[0]) {
        // The tone keeps its pitch until the high byte completes the count.
        low_byte[0] = v;
        count0 = v;
        saved_count0 = v;
        write_toggle[0] = 1;
        access_pending = 1;
    } else {
        count0 = static_cast<uint32_t>(v) * 256 + low_byte[0];
        saved_count0 = count0;
        write_toggle[0] = 0;
        tell_sound(count0);
        access_pending = 0;
    }
}

void I8253::write_control(uint8_t v) {
    if (v == CONTROL_TONE_ON) {
        if (count0 == 0) count0 = saved_count0;
        if (host.sound) host.sound->gate = 1;
        tell_sound(count0);
    } else if (v == CONTROL_TONE_OFF_MODE2 || v == CONTROL_TONE_OFF_MODE3) {
        if (count0 != 0) saved_count0 = count0;
        count0 = 0;
        tell_sound(0);
    }
    for (int32_t& toggle : write_toggle) toggle = 0;
    access_pending = 0;
}

uint32_t I8253::read_port8(uint32_t port) {
    port &= 3;
    if (port == PORT_CONTROL) {
        for (int32_t& toggle : read_toggle) toggle = 0;
        access_pending = 0;
        return 0xFF;
    }
    uint32_t value = count0;
    if (port != 0) {
        const double counter = port == 1 ? counter1 : counter2;
        value = counter < 0 ? 0xFFFF : static_cast<uint32_t>(counter);
    }
    if (!read_toggle[port]) {
        read_toggle[port] = 1;
        access_pending = 1;
        return value & 0xFF;
    }
    read_toggle[port] = 0;
    access_pending = 0;
    return (value >> 8) & 0xFF;
}

void I8253::on_event(int32_t, int32_t) {
    if (access_pending == 0) {
        for (int32_t& toggle : write_toggle) toggle = 0;
    } else {
        access_pending = 0;
    }
    counter1 -= 1;
    while (counter1 < 1) {
        if (reload1 == 0) return;
        counter1 += effective_start(reload1);
        counter2 -= 1;
        while (counter2 < 1) {
            if (reload2 == 0) break;
            counter2 += effective_start(reload2);
            if (timer_interrupt_enabled() && irq_target) {
                irq_target->receive_signal(irq_signal, 0xFFFFFFFF, irq_mask);
            }
        }
    }
}

bool I8253::timer_interrupt_enabled() { return ppi && (ppi->read_port8(2) & PORT_C_TIMER_ENABLE); }
