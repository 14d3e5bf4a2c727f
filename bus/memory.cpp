#include "bus/memory.h"

#include <algorithm>
#include <cstdio>

#include "device/state_archive.h"
#include "sound/sound_stream.h"
#include "tape/monitor_traps.h"

namespace {
constexpr uint32_t text_rows = 25;
constexpr uint32_t text_columns = 40;
constexpr uint32_t lines_per_row = 8;

bool in_monitor_rom(uint8_t bank_state, uint32_t address) {
    return (bank_state & MEMORY::BANK_MONITOR_ROM) && (address & 0xFFFF) < 0x1000;
}

// The colour half marks the same text row as the character at the same offset.
void mark_text_row_changed(int32_t* line_dirty, uint16_t address) {
    const uint32_t row = (address & 0x7FF) / text_columns;
    if (row < text_rows) std::fill_n(line_dirty + row * lines_per_row, lines_per_row, 1);
}
}  // namespace

// Page tables point at RAM from the start, so an access before the first reset reads and
// writes plain RAM instead of following null pointers.
MEMORY::MEMORY(MachineClock& machine_clock) : clock(machine_clock) { rebuild_pages(); }

MEMORY::~MEMORY() = default;

void MEMORY::initialize() {
    ram.fill(0x00);
    rom_image.fill(0xFF);
    unmapped_area.fill(0xFF);
    ram_file.clear();

    file_path = rom_path;
    if (std::FILE* file = std::fopen(file_path.c_str(), "rb")) {
        // A short file fills only what it holds; the rest of the image stays 0xFF.
        [[maybe_unused]] size_t loaded = std::fread(rom_image.data(), 1, rom_image.size(), file);
        std::fclose(file);
    }
}

void MEMORY::reset() {
    timer.reset();
    timer = std::make_unique<I8253>(clock);
    timer->irq_target = timer_irq_target;
    timer->irq_signal = timer_irq_signal;
    timer->irq_mask = timer_irq_mask;

    bank_state = BANK_MONITOR_ROM | BANK_VRAM_IO;
    saved_bank_state = bank_state;
    rebuild_pages();

    line_status = 0;
    tempo_flag = 0;
    cursor_blink_flag = 0;
    ram_file.ram_file_address = 0;
    text_vram.fill(0x00);
    color_vram.fill(0x71);
    std::fill(std::begin(line_dirty), std::end(line_dirty), 0);
    vram_access_flag = 0;
}

void MEMORY::rebuild_pages() {
    for (uint32_t page = 0; page < 32; ++page) {
        page_read[page] = page_write[page] = ram.data() + page * page_size;
    }
    if (bank_state & BANK_MONITOR_ROM) {
        for (uint32_t page = 0; page < 2; ++page) {
            page_read[page] = rom_image.data() + page * page_size;
            page_write[page] = discard_area.data();
        }
    }
    if (bank_state & BANK_VRAM_IO) {
        page_read[26] = page_write[26] = text_vram.data();
        page_read[27] = page_write[27] = color_vram.data();
        for (uint32_t page = 28; page < 32; ++page) {
            page_read[page] = unmapped_area.data();
            page_write[page] = discard_area.data();
        }
    }
    const bool mapped = bank_state & BANK_VRAM_IO;
    for (uint32_t page = 0; page < 32; ++page) {
        const bool slow = mapped && page >= 26;
        cpu_read[page] = slow ? nullptr : page_read[page];
        cpu_write[page] = slow ? nullptr : page_write[page];
    }
    for (uint32_t block = 0; block < fetch_blocks; ++block) {
        const uint8_t* page = cpu_read[block * fetch_block_size / page_size];
        cpu_fetch[block] = page ? page + block * fetch_block_size % page_size : nullptr;
    }
    // Only the small blocks holding the monitor's tape routines leave the fast fetch, so the
    // rest of the monitor runs at full speed.
    if (bank_state & BANK_MONITOR_ROM) {
        for (uint16_t trap : monitor_traps::addresses) cpu_fetch[trap / fetch_block_size] = nullptr;
    }
    if (watched_fetch >= 0) cpu_fetch[static_cast<uint32_t>(watched_fetch) / fetch_block_size] = nullptr;
}

void MEMORY::watch_fetch(uint16_t address) {
    watched_fetch = address;
    watched_fetch_reached = false;
    rebuild_pages();
}

void MEMORY::write_slow(uint16_t address, uint8_t value) {
    if (address < 0xE000) {
        mark_text_row_changed(line_dirty, address);
        vram_access_flag = 1;
        page_write[address >> 11][address & 0x7FF] = value;
        return;
    }
    // The 16-byte I/O block repeats through all of E000-FFFF.
    uint32_t port = address & 0x0F;
    if (port < 4) {
        if (ppi) ppi->write_port8(address & 3, value);
    } else if (port < 8) {
        if (timer) timer->write_port8(address & 3, value);
    } else if (port == 8) {
        // Bit 0 is counter 0's gate and switches the speaker on; the sound is brought up to
        // the write with the line as it was.
        const bool gate = value & 1;
        if (timer && timer->speaker_gate() != gate) {
            if (sound) sound->generate_to_now(*timer);
            timer->write_speaker_gate(gate);
        }
    }
}

bool MEMORY::poke(uint16_t address, uint8_t value) {
    uint8_t* const page = page_write[address >> 11];
    if (page == discard_area.data()) return false;
    page[address & 0x7FF] = value;
    if (page == text_vram.data() || page == color_vram.data()) mark_text_row_changed(line_dirty, address);
    return true;
}

uint8_t MEMORY::read_slow(uint16_t address) {
    if (address < 0xE000) {
        vram_access_flag = 1;
        return page_read[address >> 11][address & 0x7FF];
    }
    uint32_t port = address & 0x0F;
    if (port < 4) return ppi ? static_cast<uint8_t>(ppi->read_port8(address & 3)) : 0xFF;
    if (port < 8) return timer ? static_cast<uint8_t>(timer->read_port8(address & 3)) : 0xFF;
    if (port == 8) return static_cast<uint8_t>(tempo_flag | line_status | 0x7E);
    return 0xFF;
}

bool MEMORY::tape_trap(uint16_t address, bool& success) {
    if (address == watched_fetch) [[unlikely]] {
        watched_fetch_reached = true;
        watched_fetch = -1;
        rebuild_pages();
    }
    if (!(bank_state & BANK_MONITOR_ROM) || !monitor_traps::is_trap(address)) return false;
    success = monitor_traps::run(tape, address);
    return true;
}

bool MEMORY::tape_operation(TapeOperation operation, int32_t mode, uint32_t length, uint32_t address) {
    switch (operation) {
        case TapeOperation::read_header: return tape.tape_read_header(mode, length, address) != 0;
        case TapeOperation::read_data: return tape.tape_read_data(mode, length, address) != 0;
        case TapeOperation::write_header: return tape.tape_write_header(mode, length, address) != 0;
        case TapeOperation::write_data: return tape.tape_write_data(mode, length, address) != 0;
        case TapeOperation::verify: {
            int32_t matched = 0;
            return tape.tape_verify(matched, mode, length, address) != 0 && matched != 0;
        }
    }
    return false;
}

void MEMORY::write_memory8_wait(uint32_t address, uint32_t value, int32_t& wait) {
    wait = in_monitor_rom(bank_state, address) ? 1 : 0;
    write_memory8(address, value);
}

uint32_t MEMORY::read_memory8_wait(uint32_t address, int32_t& wait) {
    wait = in_monitor_rom(bank_state, address) ? 1 : 0;
    return read_memory8(address);
}

void MEMORY::write_memory16_wait(uint32_t address, uint32_t value, int32_t& wait) {
    wait = in_monitor_rom(bank_state, address) ? 2 : 0;
    write_memory16(address, value);
}

uint32_t MEMORY::read_memory16_wait(uint32_t address, int32_t& wait) {
    wait = in_monitor_rom(bank_state, address) ? 2 : 0;
    return read_memory16(address);
}

void MEMORY::write_port8(uint32_t port, uint32_t value) {
    uint32_t local = port & 0xFF;
    if (local <= 3) {
        ram_file.write_port(local, static_cast<uint8_t>(value));
        return;
    }
    // The value written to a bank port does not matter, only which port it is.
    switch (local) {
    case 0xE0: bank_state &= static_cast<uint8_t>(~BANK_MONITOR_ROM); break;
    case 0xE1: bank_state &= static_cast<uint8_t>(~BANK_VRAM_IO); break;
    case 0xE2: bank_state |= BANK_MONITOR_ROM; break;
    case 0xE3: bank_state |= BANK_VRAM_IO; break;
    case 0xE4: bank_state = BANK_MONITOR_ROM | BANK_VRAM_IO; break;
    case 0xE5: saved_bank_state = bank_state; return;
    case 0xE6: bank_state = saved_bank_state; break;
    default: return;
    }
    rebuild_pages();
}

uint32_t MEMORY::read_port8(uint32_t port) {
    uint32_t local = port & 0xFF;
    return local <= 3 ? ram_file.read_port(local) : 0xFF;
}

void MEMORY::on_event(int32_t id, int32_t) {
    if (id == EVENT_TEMPO) {
        tempo_flag ^= 1;
    } else if (id == EVENT_CURSOR_BLINK) {
        // A 0/1 flag: toggling its low bit makes the blink bit rise and fall on alternate
        // events.
        cursor_blink_flag ^= 1;
        if (ppi) ppi->receive_signal(ppi_signal, cursor_blink_flag ? 0xFF : 0x00, 0x40);
    }
}

template <class Archive>
void MEMORY::state(Archive& a) {
    a.field(ram);
    a.field(text_vram);
    a.field(color_vram);
    a.field(bank_state);
    a.field(saved_bank_state);
    a.field(tempo_flag);
    a.field(cursor_blink_flag);
    a.field(line_status);
    a.field(vram_access_flag);
    a.field(line_dirty);
    ram_file.state(a);
    if constexpr (Archive::loading) rebuild_pages();
}

template void MEMORY::state(StateSaver&);
template void MEMORY::state(StateLoader&);
