// The base of every emulated device. Devices reach each other only through these operations:
// memory and port accesses, signals, interrupt requests and acknowledges, execution and timed
// events. A plain DEVICE is a working do-nothing device: reads answer all ones, writes are lost.
// The order of the operations is part of the contract and stays as it is.
#pragma once

#include <array>
#include <cstdint>
#include <string>

class DEVICE;

// One output's fan-out: each entry delivers the output's value to a device input.
struct SignalOutputs {
    struct Entry {
        DEVICE* device = nullptr;
        int32_t id = 0;
        uint32_t mask = 0;
        int32_t shift = 0;  // > 0 moves bits up, < 0 moves them down
    };
    static constexpr int capacity = 8;
    int32_t count = 0;
    std::array<Entry, capacity> entries{};
};

class DEVICE {
public:

    virtual void initialize() {}
    virtual void spare_hook1() {}
    virtual void spare_hook2() {}
    virtual void reset() {}
    virtual void reset_alias1() { reset(); }
    virtual void reset_alias2() { reset(); }

    virtual void write_memory8(uint32_t, uint32_t) {}
    virtual uint32_t read_memory8(uint32_t) { return 0xFF; }
    virtual void write_memory16(uint32_t address, uint32_t value);
    virtual uint32_t read_memory16(uint32_t address);
    virtual void write_memory32(uint32_t address, uint32_t value);
    virtual uint32_t read_memory32(uint32_t address);
    virtual void write_memory8_wait(uint32_t, uint32_t, int32_t& wait) { wait = 0; }
    virtual uint32_t read_memory8_wait(uint32_t, int32_t& wait) { wait = 0; return 0xFF; }
    virtual void write_memory16_wait(uint32_t address, uint32_t value, int32_t& wait);
    virtual uint32_t read_memory16_wait(uint32_t address, int32_t& wait);
    virtual void write_memory32_wait(uint32_t address, uint32_t value, int32_t& wait);
    virtual uint32_t read_memory32_wait(uint32_t address, int32_t& wait);
    virtual void write_memory8_alias(uint32_t address, uint32_t value) { write_memory8(address, value); }
    virtual uint32_t read_memory8_alias(uint32_t address) { return read_memory8(address); }

    virtual void write_port8(uint32_t, uint32_t) {}
    virtual uint32_t read_port8(uint32_t) { return 0xFF; }
    virtual void write_port16(uint32_t port, uint32_t value);
    virtual uint32_t read_port16(uint32_t port);
    virtual void write_port8_wait(uint32_t, uint32_t, int32_t& wait) { wait = 0; }
    virtual uint32_t read_port8_wait(uint32_t, int32_t& wait) { wait = 0; return 0xFF; }
    virtual void write_port16_wait(uint32_t port, uint32_t value, int32_t& wait);
    virtual uint32_t read_port16_wait(uint32_t port, int32_t& wait);

    virtual void init_outputs(SignalOutputs& list) { list.count = 0; }
    virtual void add_output(SignalOutputs& list, DEVICE* device, int32_t id, uint32_t mask);
    virtual void add_output(SignalOutputs& list, DEVICE* device, int32_t id, uint32_t mask, int32_t shift);
    virtual void send_outputs(SignalOutputs& list, uint32_t value);
    virtual void receive_signal(int32_t, uint32_t, uint32_t) {}
    virtual uint32_t query_signal(int32_t) { return 0; }
    virtual void spare_hook3(uint32_t) {}

    virtual void set_interrupt_request(bool, bool, int32_t) {}
    virtual uint32_t acknowledge_interrupt() { return 0xFF; }
    virtual void notify_interrupt_return() {}

    virtual void execute(int32_t) {}
    virtual int32_t get_executed_cycles() { return 0; }
    virtual uint16_t get_prev_pc() { return 0; }
    virtual uint16_t get_pc() { return 0; }
    virtual void set_pc(uint16_t) {}
    virtual bool spare_query1(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { return false; }
    virtual bool spare_query2(uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { return false; }
    virtual void spare_hook4(uint32_t, uint32_t) {}
    virtual void on_event(int32_t, int32_t) {}
    virtual void update_outputs() {}
    virtual void spare_hook5(uint32_t, uint32_t) {}
    virtual void spare_hook6(uint32_t, uint32_t, uint32_t) {}

    // Full path of the file the device loads last (a ROM image), built just before opening it.
    std::string file_path;

protected:
    // Devices are destroyed through their own class by their single owner.
    ~DEVICE() = default;
};

// A do-nothing device that an owner can hold and destroy (the port dispatcher's unwired target).
class NullDevice final : public DEVICE {};

// Delivers value to every entry of list, by the same rule as DEVICE::send_outputs.
void deliver_signal(const SignalOutputs& list, uint32_t value);
