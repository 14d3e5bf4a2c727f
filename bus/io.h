// The I/O port dispatcher: for each of the 256 port numbers, which device answers a read or a
// write and under which local number that device knows the port. Unwired ports reach a
// do-nothing device, so reads answer 0xFF and writes are lost.
#pragma once

#include <array>
#include <cstdint>

#include "device/device.h"

class IO final : public DEVICE {
public:
    IO();
    IO(const IO&) = delete;
    IO& operator=(const IO&) = delete;

    void reset() override { initialize(); }

    // Only the low byte of the port picks the entry; the high byte (A or B on the bus) travels
    // on to the target unchanged.
    void write_port8(uint32_t port, uint32_t value) override;
    uint32_t read_port8(uint32_t port) override;
    void write_port16(uint32_t port, uint32_t value) override;
    uint32_t read_port16(uint32_t port) override;
    void write_port8_wait(uint32_t port, uint32_t value, int32_t& wait) override;
    uint32_t read_port8_wait(uint32_t port, int32_t& wait) override;
    void write_port16_wait(uint32_t port, uint32_t value, int32_t& wait) override;
    uint32_t read_port16_wait(uint32_t port, int32_t& wait) override;

    // The machine assembly wires ports to devices with these.
    void wire_read(uint8_t port, DEVICE& target, uint32_t local);
    void wire_write(uint8_t port, DEVICE& target, uint32_t local);

    std::array<DEVICE*, 256> write_target{};
    std::array<DEVICE*, 256> read_target{};
    std::array<uint32_t, 256> write_local{};
    std::array<uint32_t, 256> read_local{};
    std::array<int32_t, 256> write_wait{};
    std::array<int32_t, 256> read_wait{};
    NullDevice null_device;
};
