#include "device/device.h"

// Little-endian: 0x1234 at 0x100 puts 0x34 there and 0x12 at 0x101. The upper part is passed on
// unmasked, so value must fit in 16 bits.
void DEVICE::write_memory16(uint32_t address, uint32_t value) {
    write_memory8(address, value & 0xFF);
    write_memory8(address + 1, value >> 8);
}

// The high byte is read first, which matters to a device whose reads have side effects.
uint32_t DEVICE::read_memory16(uint32_t address) {
    uint32_t hi = read_memory8(address + 1);
    uint32_t lo = read_memory8(address);
    return (hi << 8) | lo;
}

void DEVICE::write_memory32(uint32_t address, uint32_t value) {
    write_memory8(address, value & 0xFF);
    write_memory8(address + 1, (value >> 8) & 0xFF);
    write_memory8(address + 2, (value >> 16) & 0xFF);
    write_memory8(address + 3, value >> 24);
}

uint32_t DEVICE::read_memory32(uint32_t address) {
    uint32_t b3 = read_memory8(address + 3);
    uint32_t b2 = read_memory8(address + 2);
    uint32_t b1 = read_memory8(address + 1);
    uint32_t b0 = read_memory8(address);
    return (b3 << 24) | (b2 << 16) | (b1 << 8) | b0;
}

// Goes through the plain access, not write_memory8_wait, so a device with wait states must
// override this as well.
void DEVICE::write_memory16_wait(uint32_t address, uint32_t value, int32_t& wait) {
    wait = 0;
    write_memory16(address, value);
}

uint32_t DEVICE::read_memory16_wait(uint32_t address, int32_t& wait) {
    wait = 0;
    return read_memory16(address);
}

void DEVICE::write_memory32_wait(uint32_t address, uint32_t value, int32_t& wait) {
    wait = 0;
    write_memory32(address, value);
}

uint32_t DEVICE::read_memory32_wait(uint32_t address, int32_t& wait) {
    wait = 0;
    return read_memory32(address);
}

void DEVICE::write_port16(uint32_t port, uint32_t value) {
    write_port8(port, value & 0xFF);
    write_port8(port + 1, value >> 8);
}

uint32_t DEVICE::read_port16(uint32_t port) {
    uint32_t hi = read_port8(port + 1);
    uint32_t lo = read_port8(port);
    return (hi << 8) | lo;
}

void DEVICE::write_port16_wait(uint32_t port, uint32_t value, int32_t& wait) {
    wait = 0;
    write_port16(port, value);
}

uint32_t DEVICE::read_port16_wait(uint32_t port, int32_t& wait) {
    wait = 0;
    return read_port16(port);
}

void DEVICE::add_output(SignalOutputs& list, DEVICE* device, int32_t id, uint32_t mask) {
    add_output(list, device, id, mask, 0);
}

// A refused entry is dropped silently. The device must be non-null and outlive the list, since
// delivery calls it unchecked.
void DEVICE::add_output(SignalOutputs& list, DEVICE* device, int32_t id, uint32_t mask, int32_t shift) {
    // A list has a fixed room; wiring more targets than it holds is refused rather than
    // written past its end.
    if (list.count < 0 || list.count >= SignalOutputs::capacity) return;
    list.entries[static_cast<size_t>(list.count)] = {device, id, mask, shift};
    ++list.count;
}

void DEVICE::send_outputs(SignalOutputs& list, uint32_t value) { deliver_signal(list, value); }

void deliver_signal(const SignalOutputs& list, uint32_t value) {
    for (int32_t i = 0; i < list.count; ++i) {
        const SignalOutputs::Entry& entry = list.entries[static_cast<size_t>(i)];
        uint32_t v, m;
        if (entry.shift < 0) {
            v = value >> -entry.shift;
            // The mask moves with the value so the two stay aligned: with shift -4, value 0x30 and
            // mask 0xF0 arrive as 0x03 and 0x0F. The value itself is not masked; that is left to
            // the receiver.
            m = entry.mask >> -entry.shift;
        } else {
            v = value << entry.shift;
            m = entry.mask << entry.shift;
        }
        entry.device->receive_signal(entry.id, v, m);
    }
}
