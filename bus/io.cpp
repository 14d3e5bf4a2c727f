/*
 * Forwards each port access to the device wired for the low byte of the port, replacing that byte
 * with the device's local number. The constructor points all 256 entries at null_device, so
 * dispatch needs no null check. The wait variants report the table's wait and then go through the
 * plain accesses.
 */
#include "bus/io.h"

namespace {
constexpr uint32_t entry(uint32_t port) { return port & 0xFF; }
// The local number is ORed in unmasked, so it must fit in 8 bits to leave the high byte intact:
// port 0x12E4 wired to local 0xE0 becomes 0x12E0.
constexpr uint32_t local_port(uint32_t port, uint32_t local) { return (port & ~0xFFu) | local; }
}  // namespace

IO::IO() {
    for (uint32_t p = 0; p < 256; ++p) {
        write_target[p] = read_target[p] = &null_device;
        write_local[p] = read_local[p] = p;
        write_wait[p] = read_wait[p] = 0;
    }
}

void IO::write_port8(uint32_t port, uint32_t value) {
    uint32_t p = entry(port);
    write_target[p]->write_port8(local_port(port, write_local[p]), value);
}

uint32_t IO::read_port8(uint32_t port) {
    uint32_t p = entry(port);
    return read_target[p]->read_port8(local_port(port, read_local[p]));
}

void IO::write_port16(uint32_t port, uint32_t value) {
    uint32_t p = entry(port);
    write_target[p]->write_port16(local_port(port, write_local[p]), value);
}

uint32_t IO::read_port16(uint32_t port) {
    uint32_t p = entry(port);
    return read_target[p]->read_port16(local_port(port, read_local[p]));
}

void IO::write_port8_wait(uint32_t port, uint32_t value, int32_t& wait) {
    wait = write_wait[entry(port)];
    write_port8(port, value);
}

uint32_t IO::read_port8_wait(uint32_t port, int32_t& wait) {
    wait = read_wait[entry(port)];
    return read_port8(port);
}

void IO::write_port16_wait(uint32_t port, uint32_t value, int32_t& wait) {
    wait = write_wait[entry(port)];
    write_port16(port, value);
}

uint32_t IO::read_port16_wait(uint32_t port, int32_t& wait) {
    wait = read_wait[entry(port)];
    return read_port16(port);
}

// Keeps only the target's address, so the device must outlive its wiring.
void IO::wire_read(uint8_t port, DEVICE& target, uint32_t local) {
    read_target[port] = &target;
    read_local[port] = local;
}

void IO::wire_write(uint8_t port, DEVICE& target, uint32_t local) {
    write_target[port] = &target;
    write_local[port] = local;
}
