// The memory map: 64 KB RAM, the monitor ROM over 0000-0FFF, the text and colour video RAM at
// D000-DFFF and the memory-mapped I/O at E000-FFFF, switched by the bank ports E0-E6. It also
// holds the RAM file (ports 0-3), the line state shared with the processor and the frame loop,
// and the data recorder.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "bus/ram_file.h"
#include "chips/i8253.h"
#include "device/device.h"
#include "tape/data_recorder.h"

class SoundStream;

class MEMORY final : public DEVICE {
public:
    static constexpr uint8_t BANK_MONITOR_ROM = 0x01;
    static constexpr uint8_t BANK_VRAM_IO = 0x02;
    static constexpr int32_t EVENT_TEMPO = 1;
    static constexpr int32_t EVENT_CURSOR_BLINK = 2;

    MEMORY();
    ~MEMORY();

    void initialize() override;
    void reset() override;

    // The processor's accesses: one page lookup, and a null page (the video RAM and I/O range
    // with BANK_VRAM_IO set) takes the slower path.
    void write_memory8(uint32_t address, uint32_t value) override {
        address &= 0xFFFF;
        uint8_t* const page = cpu_write[address >> 11];
        if (page == nullptr) [[unlikely]] {
            write_mapped(address, static_cast<uint8_t>(value));
            return;
        }
        page[address & 0x7FF] = static_cast<uint8_t>(value);
    }
    uint32_t read_memory8(uint32_t address) override {
        address &= 0xFFFF;
        const uint8_t* const page = cpu_read[address >> 11];
        if (page == nullptr) [[unlikely]] return read_mapped(address);
        return page[address & 0x7FF];
    }
    void write_memory8_wait(uint32_t address, uint32_t value, int32_t& wait) override;
    uint32_t read_memory8_wait(uint32_t address, int32_t& wait) override;
    void write_memory16_wait(uint32_t address, uint32_t value, int32_t& wait) override;
    uint32_t read_memory16_wait(uint32_t address, int32_t& wait) override;
    void write_port8(uint32_t port, uint32_t value) override;
    uint32_t read_port8(uint32_t port) override;
    void on_event(int32_t id, int32_t argument) override;

    void rebuild_pages();

    DEVICE* cpu = nullptr;
    DEVICE* ppi = nullptr;
    std::unique_ptr<I8253> timer;
    int32_t ppi_signal = 0;
    uint8_t* page_read[32] = {};
    uint8_t* page_write[32] = {};
    // As page_read and page_write, but null where the processor must take the slower path.
    // cpu_fetch, for opcode fetches, is kept in smaller blocks: besides the slow pages it is null
    // over the blocks holding the monitor's tape routines while BANK_MONITOR_ROM is set, so that
    // one test covers both cases without slowing the rest of the monitor.
    static constexpr uint32_t fetch_block_size = 256;
    static constexpr uint32_t fetch_blocks = 65536 / fetch_block_size;
    const uint8_t* cpu_read[32] = {};
    uint8_t* cpu_write[32] = {};
    const uint8_t* cpu_fetch[fetch_blocks] = {};
    std::array<uint8_t, 2048> discard_area{};
    std::array<uint8_t, 2048> unmapped_area{};
    std::array<uint8_t, 65536> ram{};
    std::array<uint8_t, 2048> text_vram{};
    std::array<uint8_t, 2048> color_vram{};
    std::array<uint8_t, 4096> rom_image{};
    RamFile ram_file;
    DataRecorder tape{*this, ram.data()};
    uint8_t bank_state = 0;
    uint8_t saved_bank_state = 0;
    uint8_t line_status = 0;
    uint8_t tempo_flag = 0;
    uint8_t cursor_blink_flag = 0;
    SoundStream* sound = nullptr;
    DEVICE* timer_irq_target = nullptr;
    int32_t timer_irq_signal = 0;
    uint32_t timer_irq_mask = 0;
    int32_t line_dirty[200] = {};
    int32_t vram_access_flag = 0;

private:
    void write_mapped(uint32_t address, uint8_t value);
    uint32_t read_mapped(uint32_t address);
};
