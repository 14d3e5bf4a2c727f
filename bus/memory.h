// The memory map: 64 KB RAM, the monitor ROM over 0000-0FFF, the text and colour video RAM at
// D000-DFFF and the memory-mapped I/O at E000-FFFF, switched by the bank ports E0-E6. It is the
// processor's bus on this machine: the video RAM's wait and the monitor's tape routines are
// its slower path. It also holds the RAM file (ports 0-3), the line state shared with the
// processor and the frame loop, and the data recorder.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "bus/ram_file.h"
#include "chips/i8253.h"
#include "cpu/cpu_bus.h"
#include "device/device.h"
#include "device/machine_clock.h"
#include "tape/data_recorder.h"

class SoundStream;

class MEMORY final : public DEVICE, public CpuBus {
public:
    static constexpr uint8_t BANK_MONITOR_ROM = 0x01;
    static constexpr uint8_t BANK_VRAM_IO = 0x02;
    static constexpr int32_t EVENT_TEMPO = 1;
    static constexpr int32_t EVENT_CURSOR_BLINK = 2;

    // The clock is the 8253's, which every reset builds anew.
    explicit MEMORY(MachineClock& clock);
    ~MEMORY();
    MEMORY(const MEMORY&) = delete;
    MEMORY& operator=(const MEMORY&) = delete;

    // Clears the memories and loads the monitor ROM from rom_path.
    void initialize() override;
    void reset() override;

    // The processor's accesses: one page lookup; a null page (the video RAM and I/O range with
    // BANK_VRAM_IO set) takes the slower path.
    void write_memory8(uint32_t address, uint32_t value) override { write8(address, static_cast<uint8_t>(value)); }
    uint32_t read_memory8(uint32_t address) override { return read8(address); }
    uint8_t read_slow(uint16_t address) override;
    void write_slow(uint16_t address, uint8_t value) override;
    bool tape_trap(uint16_t address, bool& success) override;
    // A one-shot watch on the processor's fetches: the next opcode fetched from the address
    // (any bank) sets watched_fetch_reached and ends the watch; its block of memory leaves the
    // fast fetch meanwhile. For a host that acts once the monitor reaches its command loop.
    void watch_fetch(uint16_t address);
    int32_t watched_fetch = -1;  // -1: no watch
    bool watched_fetch_reached = false;
    bool tape_operation(TapeOperation operation, int32_t mode, uint32_t length, uint32_t address) override;
    void write_memory8_wait(uint32_t address, uint32_t value, int32_t& wait) override;
    uint32_t read_memory8_wait(uint32_t address, int32_t& wait) override;
    void write_memory16_wait(uint32_t address, uint32_t value, int32_t& wait) override;
    uint32_t read_memory16_wait(uint32_t address, int32_t& wait) override;
    void write_port8(uint32_t port, uint32_t value) override;
    uint32_t read_port8(uint32_t port) override;
    void on_event(int32_t id, int32_t argument) override;

    // A byte as the processor would read it, read without side effects: the video RAM without
    // the wait, and the I/O area, while it is mapped, as FF (its registers are not read).
    uint8_t peek(uint16_t address) const { return page_read[address >> 11][address & 0x7FF]; }
    // A byte written where the processor's write would put it, without the wait and without
    // reaching a device; false where nothing would be kept (the ROM, the I/O area).
    bool poke(uint16_t address, uint8_t value);

    void rebuild_pages();
    // The memories, the banks, the line state and the RAM file (not the ROM, which the state's
    // owner checks by its hash, nor the 8253 and the data recorder, which have their own).
    template <class Archive>
    void state(Archive& archive);

    DEVICE* cpu = nullptr;
    DEVICE* ppi = nullptr;
    std::unique_ptr<I8253> timer;
    int32_t ppi_signal = 0;
    std::string rom_path;  // IPL.ROM
    // The map. The processor's tables (CpuBus) are these, but null where it must take the
    // slower path; cpu_fetch besides is null over the blocks holding the monitor's tape routines
    // while BANK_MONITOR_ROM is set, so that one test covers both without slowing the rest.
    uint8_t* page_read[32] = {};
    uint8_t* page_write[32] = {};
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
    uint8_t tempo_flag = 0;
    uint8_t cursor_blink_flag = 0;
    SoundStream* sound = nullptr;
    DEVICE* timer_irq_target = nullptr;
    int32_t timer_irq_signal = 0;
    uint32_t timer_irq_mask = 0;
    int32_t line_dirty[200] = {};

private:
    MachineClock& clock;
};
