// A Z80 over plain 64 KB RAM with a port device and an interrupt controller that record what
// reaches them, for the processor's unit tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "bus/memory.h"
#include "cpu/z80.h"
#include "device/device.h"
#include "device/machine_clock.h"
#include "tests/support/recording_device.h"

struct PortAccess {
    bool write = false;
    uint32_t port = 0;
    uint32_t value = 0;
    int64_t time_us = 0;
};

// Answers port reads with `read_value` and logs every access with the emulated time it sees.
class RecordingPorts final : public DEVICE {
public:
    explicit RecordingPorts(const MachineClock& machine_clock) : clock(machine_clock) {}
    void write_port8(uint32_t port, uint32_t value) override {
        log.push_back({true, port, value, clock.now_us()});
        if (on_write) on_write();
    }
    uint32_t read_port8(uint32_t port) override {
        log.push_back({false, port, read_value, clock.now_us()});
        return read_value;
    }

    const MachineClock& clock;
    std::vector<PortAccess> log;
    uint32_t read_value = 0xFF;
    std::function<void()> on_write;
};

class FakeInterruptController final : public DEVICE {
public:
    uint32_t acknowledge_interrupt() override {
        ++acknowledges;
        return vector;
    }
    void notify_interrupt_return() override { ++returns; }

    uint32_t vector = 0;
    int acknowledges = 0;
    int returns = 0;
};

class Z80Test : public ::testing::Test {
protected:
    static constexpr uint16_t code_start = 0x1000;
    static constexpr uint16_t stack_top = 0xF000;

    void SetUp() override {
        cpu.memory = memory.get();
        cpu.io = &ports;
        cpu.irq_controller = &controller;
        cpu.reset();
        cpu.sp = stack_top;
        cpu.pc = code_start;
    }

    void load(uint16_t address, std::initializer_list<uint8_t> bytes) {
        for (uint8_t byte : bytes) memory->ram[address++] = byte;
    }
    void load_code(std::initializer_list<uint8_t> bytes) { load(code_start, bytes); }

    uint8_t ram(uint16_t address) const { return memory->ram[address]; }
    uint16_t ram_word(uint16_t address) const {
        return static_cast<uint16_t>(memory->ram[address] | memory->ram[static_cast<uint16_t>(address + 1)] << 8);
    }

    // Runs exactly one pass from an even balance and answers the cycles it cost.
    int32_t step() {
        cpu.cycles_left = 0;
        cpu.execute(1);
        return 1 - cpu.cycles_left;
    }

    // The memory starts with both bank bits clear: 64 KB of plain RAM, all zero (NOPs).
    MachineClock clock;
    std::unique_ptr<MEMORY> memory = std::make_unique<MEMORY>(clock);
    Z80 cpu{clock};
    RecordingPorts ports{clock};
    FakeInterruptController controller;
};
