// A device that records the signals it receives and answers port reads with a set value.
#pragma once

#include <cstdint>
#include <vector>

#include "device/device.h"

class SignalRecorder final : public DEVICE {
public:
    struct Signal {
        int32_t id;
        uint32_t value;
        uint32_t mask;
        bool operator==(const Signal&) const = default;
    };

    void receive_signal(int32_t id, uint32_t value, uint32_t mask) override {
        received.push_back({id, value, mask});
    }
    uint32_t read_port8(uint32_t port) override {
        ports_read.push_back(port);
        return answer;
    }

    std::vector<Signal> received;
    std::vector<uint32_t> ports_read;
    uint32_t answer = 0xFF;
};
