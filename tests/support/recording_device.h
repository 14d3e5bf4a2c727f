// A device that records every port access, signal and interrupt request it receives, so the
// tests can see exactly what the bus handed on.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "device/device.h"

// Stands in for a device on the bus and appends each call to a list of its kind, in order of
// arrival. Tests compare those lists with expected entries, which is why the entries have equality
// and can be printed. Order is kept within a list but not between lists, and nothing here empties
// them.
class RecordingDevice final : public DEVICE {
public:
    struct Access {
        char kind;  // 'r' read, 'w' write
        uint32_t port;
        uint32_t value;
        bool operator==(const Access&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Access& a) {
            // The stream goes back to decimal afterwards, because the hex setting would otherwise
            // stick to whatever is printed next.
            return out << a.kind << std::hex << " port " << a.port << " value " << a.value << std::dec;
        }
    };
    struct Signal {
        int32_t id;
        uint32_t value;
        uint32_t mask;
        bool operator==(const Signal&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Signal& s) {
            return out << "id " << s.id << std::hex << " value " << s.value << " mask " << s.mask << std::dec;
        }
    };
    struct Request {
        bool line;
        bool pending;
        int32_t bit;
        bool operator==(const Request&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Request& r) {
            return out << "line " << r.line << " pending " << r.pending << " bit " << r.bit;
        }
    };

    void write_port8(uint32_t port, uint32_t value) override { accesses.push_back({'w', port, value}); }
    uint32_t read_port8(uint32_t port) override {
        // A read is logged with value 0, not with the answer given, so an expected entry is {'r',
        // port, 0} whatever read_answer holds.
        accesses.push_back({'r', port, 0});
        return read_answer;
    }
    void receive_signal(int32_t id, uint32_t value, uint32_t mask) override { signals.push_back({id, value, mask}); }
    void set_interrupt_request(bool line, bool pending, int32_t bit) override { requests.push_back({line, pending, bit}); }

    uint32_t read_answer = 0x5A;
    std::vector<Access> accesses;
    std::vector<Signal> signals;
    std::vector<Request> requests;
};
