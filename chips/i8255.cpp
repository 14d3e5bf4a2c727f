#include "chips/i8255.h"

#include "device/state_archive.h"

namespace {

constexpr int PORT_A = 0;
constexpr int PORT_B = 1;
constexpr int PORT_C = 2;
constexpr uint32_t PORT_CONTROL = 3;
constexpr int GROUP_A = 0;
constexpr int GROUP_B = 1;

// Port C bits of the mode-1 input handshake, per group.
struct Handshake {
    uint8_t buffer_full;
    uint8_t interrupt_enable;
    uint8_t interrupt_request;
};
constexpr Handshake HANDSHAKE[2] = {{0x20, 0x10, 0x08}, {0x02, 0x04, 0x01}};

uint8_t merged(uint8_t latch, uint32_t value, uint32_t mask) {
    return static_cast<uint8_t>((latch & ~mask) | (value & mask));
}

}  // namespace

void I8255::reset() {
    for (int p = 0; p < 3; ++p) {
        port_outputs[p].count = 0;
        output_latch[p] = 0;
        input_latch[p] = 0;
        input_mask[p] = 0xFF;
        force_send[p] = 1;
    }
    group_mode[GROUP_A] = 0;
    group_mode[GROUP_B] = 0;
    port_c_source = nullptr;
    port_c_source_mask = 0;
}

void I8255::write_data(int port, uint8_t value) {
    if (value == output_latch[port] && !force_send[port]) return;
    deliver_signal(port_outputs[port], value);
    output_latch[port] = value;
    force_send[port] = 0;
}

void I8255::write_port8(uint32_t port, uint32_t value) {
    const uint8_t v = static_cast<uint8_t>(value);
    port &= 3;
    if (port != PORT_CONTROL) {
        write_data(static_cast<int>(port), v);
    } else if (v & 0x80) {
        write_mode(v);
    } else {
        // Bits 1-3 number the port C bit and bit 0 is its new level: 0x09 sets bit 4, group A's
        // interrupt enable.
        const uint8_t bit = static_cast<uint8_t>(1u << ((v >> 1) & 7));
        const uint8_t c = output_latch[PORT_C];
        write_data(PORT_C, static_cast<uint8_t>((v & 1) ? (c | bit) : (c & ~bit)));
    }
}

void I8255::write_mode(uint8_t v) {
    input_mask[PORT_A] = (v & 0x10) ? 0xFF : 0x00;
    group_mode[GROUP_A] = (v >> 5) & 3;
    input_mask[PORT_B] = (v & 0x02) ? 0xFF : 0x00;
    group_mode[GROUP_B] = (v >> 2) & 1;
    // Port C's halves have separate directions: 0x8A makes the upper four bits inputs and the
    // lower four outputs, a mask of 0xF0.
    input_mask[PORT_C] = static_cast<uint8_t>(((v & 0x08) ? 0xF0 : 0x00) | ((v & 0x01) ? 0x0F : 0x00));
}

uint8_t I8255::mixed(int port) const {
    return static_cast<uint8_t>((output_latch[port] & ~input_mask[port]) |
                                (input_latch[port] & input_mask[port]));
}

uint32_t I8255::read_port8(uint32_t port) {
    switch (port & 3) {
    case PORT_A:
        if (group_mode[GROUP_A] == 1) update_handshake(GROUP_A, false);
        return mixed(PORT_A);
    case PORT_B:
        if (group_mode[GROUP_B] == 1) update_handshake(GROUP_B, false);
        // Port B's lines are the columns of whatever port A selects: ask that device directly.
        if (port_outputs[PORT_A].count == 0) return 0xFF;
        return port_outputs[PORT_A].entries[0].device->read_port8(0) & 0xFF;
    case PORT_C: {
        uint8_t inputs = input_latch[PORT_C];
        if (port_c_source) {
            inputs = merged(inputs, port_c_source->query_signal(port_c_source_signal), port_c_source_mask);
        }
        return static_cast<uint8_t>((output_latch[PORT_C] & ~input_mask[PORT_C]) | (inputs & input_mask[PORT_C]));
    }
    default:
        return 0xFF;
    }
}

void I8255::receive_signal(int32_t id, uint32_t value, uint32_t mask) {
    if (id != SIG_PORT_A && id != SIG_PORT_B && id != SIG_PORT_C) return;
    // Ports A and B number their groups alike (A = group 0, B = group 1).
    if (id != SIG_PORT_C && group_mode[id] == 1) update_handshake(id, true);
    input_latch[id] = merged(input_latch[id], value, mask);
}

void I8255::update_handshake(int group, bool raise) {
    const Handshake& bits = HANDSHAKE[group];
    const uint8_t c = output_latch[PORT_C];
    uint8_t flags = bits.buffer_full;
    // With only group A's enable set (0x10), a strobe turns port C into 0x38 and the read returns
    // it to 0x10.
    if (c & bits.interrupt_enable) flags |= bits.interrupt_request;
    write_data(PORT_C, static_cast<uint8_t>(raise ? (c | flags) : (c & ~flags)));
}

template <class Archive>
void I8255::state(Archive& a) {
    a.field(output_latch);
    a.field(input_latch);
    a.field(input_mask);
    a.field(group_mode);
    a.field(force_send);
}

template void I8255::state(StateSaver&);
template void I8255::state(StateLoader&);
