#include "host/machine.h"

#include <algorithm>

#include "host/host_state.h"
#include "host/settings.h"

namespace {
constexpr uint32_t clock_standard_hz = 3579545;
constexpr uint32_t clock_slow_hz = 2000000;
constexpr uint8_t keyboard_row_mask = 0x7F;
constexpr uint8_t display_gate_mask = 0x01;
constexpr uint32_t ram_file_ports = 4;
constexpr uint32_t first_bank_port = 0xE0;
constexpr uint32_t last_bank_port = 0xE6;
}  // namespace

Machine::Machine() {
    // The first device finds the program's directory, which the settings file lives in.
    interrupt = std::make_unique<INTERRUPT>();
    interrupt->initialize();
    load_settings();

    memory = std::make_unique<MEMORY>();
    memory->timer_irq_target = interrupt.get();
    memory->timer_irq_signal = INTERRUPT::SIG_INT_REQUEST;
    memory->timer_irq_mask = 1;
    memory->initialize();

    cpu = std::make_unique<Z80>();
    cpu->initialize();
    ppi = std::make_unique<I8255>();
    ppi->initialize();
    keyboard = std::make_unique<KEYBOARD>();
    io = std::make_unique<IO>();
}

void Machine::power_on() {
    display = std::make_unique<DISPLAY>();

    host.sample_rate = sample_rate;
    host.buffer_samples = buffer_samples;
    sound = std::make_unique<SoundStream>();
    host.sound = sound.get();
    host.sample_ring.assign(static_cast<size_t>(ring_buffers) * buffer_samples, 0);

    reset_machine();
    display->render_all();
    powered_on = true;
}

void Machine::apply_settings() {
    Settings& s = host.settings;
    host.cpu_clock_hz = s.clock_digit == '1' ? clock_slow_hz : clock_standard_hz;
    host.frame_skip = s.frame_skip_digit == '1' ? 2 : s.frame_skip_digit == '2' ? 4 : 1;
    if (s.mute_digit == '1') {
        sound->muted = 1;
    } else {
        s.mute_digit = '0';
        sound->tone_active = 1;
    }
    host.volume = s.volume_digit - '0';
}

void Machine::reset_machine() {
    // MEMORY's reset replaces the 8253 and the 8255's empties its output lists, so every link
    // is set again afterwards.
    interrupt->reset();
    memory->reset();
    cpu->reset();
    ppi->reset();
    keyboard->initialize();
    io->initialize();
    display->initialize();
    wire_links();
    std::fill(host.sample_ring.begin(), host.sample_ring.end(), int16_t{0});
}

void Machine::wire_links() {
    interrupt->target = cpu.get();
    cpu->irq_controller = interrupt.get();
    cpu->memory = memory.get();
    cpu->io = io.get();
    memory->cpu = cpu.get();
    memory->ppi = ppi.get();
    memory->ppi_signal = I8255::SIG_PORT_C;
    memory->timer->ppi = ppi.get();
    memory->sound = sound.get();
    ppi->add_output(ppi->port_outputs[0], keyboard.get(), KEYBOARD::SIG_ROW_SELECT, keyboard_row_mask, 0);
    keyboard->target = ppi.get();
    keyboard->target_signal = I8255::SIG_PORT_B;
    // The RAM file answers ports 00-03 both ways; the bank ports take writes only, so their
    // reads stay with the do-nothing device.
    for (uint32_t port = 0; port < ram_file_ports; ++port) {
        io->wire_read(static_cast<uint8_t>(port), *memory, port);
        io->wire_write(static_cast<uint8_t>(port), *memory, port);
    }
    for (uint32_t port = first_bank_port; port <= last_bank_port; ++port) {
        io->wire_write(static_cast<uint8_t>(port), *memory, port);
    }
    display->text_vram_link = memory->text_vram.data();
    display->color_vram_link = memory->color_vram.data();
    display->line_dirty_link = memory->line_dirty;
    ppi->add_output(ppi->port_outputs[2], display.get(), DISPLAY::SIG_DISPLAY_GATE, display_gate_mask, 0);
    sound->write_position = 0;
}

Machine::~Machine() {
    if (memory) memory->sound = nullptr;
    host.sound = nullptr;
    sound.reset();
    display.reset();
    io.reset();
    keyboard.reset();
    ppi.reset();
    cpu.reset();
    memory.reset();
    if (powered_on) save_settings();
    host.sample_ring = {};
    interrupt.reset();
}
