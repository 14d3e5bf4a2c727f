// The 8255 parallel interface at E000-E003: port A selects the keyboard row, port B reads the
// row's keys, port C carries the display and blink status, the timer-interrupt enable and the
// cassette bits.
#pragma once

#include <cstdint>

#include "device/device.h"

class I8255 final : public DEVICE {
public:
    static constexpr int32_t SIG_PORT_A = 0;
    static constexpr int32_t SIG_PORT_B = 1;
    static constexpr int32_t SIG_PORT_C = 2;

    void reset() override;
    void write_port8(uint32_t port, uint32_t value) override;
    uint32_t read_port8(uint32_t port) override;
    void receive_signal(int32_t id, uint32_t value, uint32_t mask) override;

    // What a read of port 0-2 would give, without the read's handshake.
    uint8_t port_value(int port) const { return mixed(port); }

    // The latches, masks and modes; the output lists are the machine's wiring.
    template <class Archive>
    void state(Archive& archive);

    SignalOutputs port_outputs[3];
    // Where port C's inputs that change with time come from (the tape deck's motor sense and
    // read signal): asked for the bits of the mask at each read of port C, at the read's time,
    // rather than told of every change.
    DEVICE* port_c_source = nullptr;
    int32_t port_c_source_signal = 0;
    uint8_t port_c_source_mask = 0;
    uint8_t output_latch[3] = {};
    uint8_t input_latch[3] = {};
    uint8_t input_mask[3] = {};
    uint8_t group_mode[2] = {};  // group A (with port A), group B (with port B)
    uint8_t force_send[3] = {};

private:
    void write_data(int port, uint8_t value);
    void write_mode(uint8_t value);
    uint8_t mixed(int port) const;  // output bits from the output latch, input bits from the input latch
    // Mode-1 input handshake of group 0 (A) or 1 (B): a strobe raises "buffer full" (and
    // "interrupt request" while its enable bit is set); reading the port lowers them again.
    void update_handshake(int group, bool raise);
};
