// The processor's bus and port dispatcher while a debugging session is on: it stands between
// the processor and the machine's memory map and ports, and tells the debugger of what the
// machine's own objects never report, so that they run at full speed when no session is on.
//
// Its page tables are the memory map's, with the watched pages left off the fast path. Its
// slower path serves a watched page of plain memory itself and hands everything else (the
// video RAM, the memory-mapped I/O, the tape routines) to the memory map; each access is then
// told to the listener, as are the port accesses and the data recorder's operations. The line
// state the processor keeps in its bus (the video-RAM wait, E008's status) is carried over at
// every grant and at every access handed on.
#pragma once

#include <cstdint>

#include "cpu/cpu_bus.h"
#include "device/device.h"

class IO;
class MEMORY;
class Z80;

namespace debugger {

enum class Access : uint8_t { memory_read, memory_write, port_in, port_out };

class AccessListener {
public:
    virtual void accessed(Access access, uint16_t address, uint8_t value) = 0;
    virtual void tape_operation(CpuBus::TapeOperation operation) = 0;

protected:
    ~AccessListener() = default;
};

class SessionBus final : public CpuBus, public DEVICE {
public:
    SessionBus(MEMORY& memory, IO& io, AccessListener& listener);
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // Before a grant: the processor on this bus (a reset wires it back to the machine's own),
    // the tables as the memory map's banks now are, and the map's line state.
    void enter(Z80& cpu);
    // After a grant: the line state back to the memory map.
    void leave();
    // The processor back on the machine's own bus and ports.
    void release(Z80& cpu);
    // One bit per 2 KB page.
    void watch_pages(uint32_t read_pages, uint32_t write_pages);

    uint8_t read_slow(uint16_t address) override;
    void write_slow(uint16_t address, uint8_t value) override;
    bool tape_trap(uint16_t address, bool& success) override;
    bool tape_operation(TapeOperation operation, int32_t mode, uint32_t length, uint32_t address) override;
    void write_port8(uint32_t port, uint32_t value) override;
    uint32_t read_port8(uint32_t port) override;

private:
    void copy_tables();
    void line_state_to_memory();
    void line_state_from_memory();

    MEMORY& memory;
    IO& io;
    AccessListener& listener;
    uint32_t read_pages = 0;
    uint32_t write_pages = 0;
    bool tables_copied = false;
    uint8_t tables_bank_state = 0;  // the banks the tables were copied for
};

}  // namespace debugger
