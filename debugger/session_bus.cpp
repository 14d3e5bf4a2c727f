#include "debugger/session_bus.h"

#include <algorithm>

#include "bus/io.h"
#include "bus/memory.h"
#include "cpu/z80.h"
#include "tape/monitor_traps.h"

namespace debugger {

namespace {

CpuBus::TapeOperation trap_operation(uint16_t address) {
    switch (address) {
        case monitor_traps::WRITE_HEADER: return CpuBus::TapeOperation::write_header;
        case monitor_traps::WRITE_DATA: return CpuBus::TapeOperation::write_data;
        case monitor_traps::READ_HEADER: return CpuBus::TapeOperation::read_header;
        case monitor_traps::READ_DATA: return CpuBus::TapeOperation::read_data;
        default: return CpuBus::TapeOperation::verify;
    }
}

}  // namespace

SessionBus::SessionBus(MEMORY& memory_map, IO& ports, AccessListener& access_listener)
    : memory(memory_map), io(ports), listener(access_listener) {}

void SessionBus::enter(Z80& cpu) {
    cpu.memory = this;
    cpu.io = this;
    // The memory map's tables follow from its banks alone.
    if (!tables_copied || memory.bank_state != tables_bank_state) copy_tables();
    line_state_from_memory();
}

void SessionBus::leave() { line_state_to_memory(); }

void SessionBus::release(Z80& cpu) {
    if (cpu.memory == this) cpu.memory = &memory;
    if (cpu.io == this) cpu.io = &io;
}

void SessionBus::watch_pages(uint32_t read, uint32_t write) {
    read_pages = read;
    write_pages = write;
    copy_tables();
}

void SessionBus::copy_tables() {
    for (uint32_t page = 0; page < pages; ++page) {
        cpu_read[page] = (read_pages >> page & 1) ? nullptr : memory.cpu_read[page];
        cpu_write[page] = (write_pages >> page & 1) ? nullptr : memory.cpu_write[page];
    }
    std::copy(std::begin(memory.cpu_fetch), std::end(memory.cpu_fetch), std::begin(cpu_fetch));
    tables_bank_state = memory.bank_state;
    tables_copied = true;
}

void SessionBus::line_state_to_memory() {
    memory.vram_access_flag = vram_access_flag;
    memory.line_status = line_status;
}

void SessionBus::line_state_from_memory() {
    vram_access_flag = memory.vram_access_flag;
    line_status = memory.line_status;
}

// A page the memory map serves on its fast path is plain memory, watched here.
uint8_t SessionBus::read_slow(uint16_t address) {
    const uint8_t* const page = memory.cpu_read[address / page_size];
    uint8_t value;
    if (page != nullptr) {
        value = page[address % page_size];
    } else {
        line_state_to_memory();
        value = memory.read_slow(address);
        line_state_from_memory();
    }
    listener.accessed(Access::memory_read, address, value);
    return value;
}

void SessionBus::write_slow(uint16_t address, uint8_t value) {
    uint8_t* const page = memory.cpu_write[address / page_size];
    if (page != nullptr) {
        page[address % page_size] = value;
    } else {
        line_state_to_memory();
        memory.write_slow(address, value);
        line_state_from_memory();
    }
    listener.accessed(Access::memory_write, address, value);
}

bool SessionBus::tape_trap(uint16_t address, bool& success) {
    if (!memory.tape_trap(address, success)) return false;
    listener.tape_operation(trap_operation(address));
    return true;
}

bool SessionBus::tape_operation(TapeOperation operation, int32_t mode, uint32_t length, uint32_t address) {
    const bool success = memory.tape_operation(operation, mode, length, address);
    listener.tape_operation(operation);
    return success;
}

// A write to a bank port changes the memory map's tables at once, and the next instruction
// may already use them.
void SessionBus::write_port8(uint32_t port, uint32_t value) {
    io.write_port8(port, value);
    if (memory.bank_state != tables_bank_state) copy_tables();
    listener.accessed(Access::port_out, static_cast<uint16_t>(port), static_cast<uint8_t>(value));
}

uint32_t SessionBus::read_port8(uint32_t port) {
    const uint32_t value = io.read_port8(port);
    listener.accessed(Access::port_in, static_cast<uint16_t>(port), static_cast<uint8_t>(value));
    return value;
}

}  // namespace debugger
