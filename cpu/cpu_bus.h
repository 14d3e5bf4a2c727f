// What the processor reaches memory through. Page tables give the accesses that go straight to
// bytes, without a call; a null entry sends the access to the bus's slower path, which is where
// a machine puts what is more than plain memory (memory-mapped devices, a video RAM that makes
// the processor wait, routines the emulator runs in place of the code there).
#pragma once

#include <cstdint>

class CpuBus {
public:
    static constexpr uint32_t page_size = 2048;
    static constexpr uint32_t pages = 65536 / page_size;
    // Opcode fetches look up smaller blocks, so that a few addresses can leave the fast path
    // without slowing the code around them.
    static constexpr uint32_t fetch_block_size = 256;
    static constexpr uint32_t fetch_blocks = 65536 / fetch_block_size;

    enum class TapeOperation : uint8_t { read_header, read_data, write_header, write_data, verify };

    uint8_t read8(uint32_t address) {
        address &= 0xFFFF;
        const uint8_t* const page = cpu_read[address / page_size];
        if (page == nullptr) [[unlikely]] return read_slow(static_cast<uint16_t>(address));
        return page[address % page_size];
    }
    void write8(uint32_t address, uint8_t value) {
        address &= 0xFFFF;
        uint8_t* const page = cpu_write[address / page_size];
        if (page == nullptr) [[unlikely]] {
            write_slow(static_cast<uint16_t>(address), value);
            return;
        }
        page[address % page_size] = value;
    }

    virtual uint8_t read_slow(uint16_t address) = 0;
    virtual void write_slow(uint16_t address, uint8_t value) = 0;
    // An opcode fetch at an address whose fetch block is null: true when the bus ran a tape
    // routine there in place of its code, with its outcome in `success`; the processor then
    // returns from the routine. False: the opcode is read as any other byte.
    virtual bool tape_trap(uint16_t address, bool& success) = 0;
    // The data recorder instructions (ED F0, ED F4): mode 0 takes length and address from the
    // monitor's header area, mode 1 as given. Answers success.
    virtual bool tape_operation(TapeOperation operation, int32_t mode, uint32_t length, uint32_t address) = 0;

    const uint8_t* cpu_read[pages] = {};
    uint8_t* cpu_write[pages] = {};
    const uint8_t* cpu_fetch[fetch_blocks] = {};
    // Set by an access that makes the processor wait for the horizontal blank; the processor
    // clears both at the blank.
    int32_t vram_access_flag = 0;
    uint8_t line_status = 0;

protected:
    ~CpuBus() = default;
};
