#include "host/machine.h"

namespace {
constexpr uint8_t keyboard_row_mask = 0x7F;
constexpr uint8_t display_gate_mask = 0x01;
constexpr uint32_t ram_file_ports = 4;
constexpr uint32_t first_bank_port = 0xE0;
constexpr uint32_t last_bank_port = 0xE6;
}  // namespace

MachinePaths MachinePaths::in(const std::string& folder) {
    return {folder + "IPL.ROM", folder + "FONT.ROM", folder + "ka.txt"};
}

Machine::Machine(const MachinePaths& files, MachineEvents& owner_events) : paths(files), events(owner_events) {
    interrupt = std::make_unique<INTERRUPT>();
    interrupt->initialize();

    memory = std::make_unique<MEMORY>(clock);
    memory->timer_irq_target = interrupt.get();
    memory->timer_irq_signal = INTERRUPT::SIG_INT_REQUEST;
    memory->timer_irq_mask = 1;
    memory->rom_path = paths.monitor_rom;
    memory->tape.events = &events;
    memory->initialize();

    cpu = std::make_unique<Z80>(clock);
    cpu->initialize();
    ppi = std::make_unique<I8255>();
    ppi->initialize();
    deck = std::make_unique<TapeDeck>(memory->tape, clock);
    keyboard = std::make_unique<KEYBOARD>();
    keyboard->events = &events;
    io = std::make_unique<IO>();

    display = std::make_unique<DISPLAY>();
    display->font_path = paths.font_rom;
}

void Machine::power_on() {
    sound = std::make_unique<SoundStream>(clock, sample_rate, buffer_samples);
    schedule = std::make_unique<FrameSchedule>(*memory, *cpu, *display, clock);
    reset_machine();
    display->render_all();
}

void Machine::apply_settings(Settings& s) {
    clock.cpu_clock_hz = s.clock_digit == '1' ? MachineClock::slow_hz : MachineClock::standard_hz;
    if (s.mute_digit == '1') {
        sound->muted = 1;
    } else {
        s.mute_digit = '0';
        sound->tone_active = 1;
    }
    sound->volume = s.volume_digit - '0';
}

void Machine::reset_machine() {
    // MEMORY's reset replaces the 8253 and the 8255's empties its output lists, so every link
    // is set again afterwards.
    interrupt->reset();
    memory->reset();
    cpu->reset();
    ppi->reset();
    deck->reset();
    // The key-assign file is read again from its place, whichever file LoadKeyAssign read.
    keyboard->assign_path = paths.key_assign;
    keyboard->initialize();
    io->initialize();
    display->initialize();
    wire_links();
    sound->clear_ring();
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
    memory->timer->sound = sound.get();
    memory->sound = sound.get();
    ppi->add_output(ppi->port_outputs[0], keyboard.get(), KEYBOARD::SIG_ROW_SELECT, keyboard_row_mask, 0);
    ppi->add_output(ppi->port_outputs[2], display.get(), DISPLAY::SIG_DISPLAY_GATE, display_gate_mask, 0);
    ppi->add_output(ppi->port_outputs[2], deck.get(), TapeDeck::SIG_PORT_C, TapeDeck::OUTPUT_BITS, 0);
    ppi->port_c_source = deck.get();
    ppi->port_c_source_signal = TapeDeck::SIG_CASSETTE_INPUTS;
    ppi->port_c_source_mask = TapeDeck::INPUT_BITS;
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
}

debugger::Debugger& Machine::debug() {
    if (!debugger) debugger = std::make_unique<debugger::Debugger>(*cpu, *memory, *io, *ppi);
    return *debugger;
}

Machine::~Machine() {
    // In the shutdown order, after the debugger, which unhooks itself from the bus; the sound
    // goes first, so nothing is synthesised into a ring that is gone.
    debugger.reset();
    if (memory) {
        memory->sound = nullptr;
        if (memory->timer) memory->timer->sound = nullptr;
    }
    schedule.reset();
    sound.reset();
    display.reset();
    io.reset();
    keyboard.reset();
    deck.reset();
    ppi.reset();
    cpu.reset();
    memory.reset();
    interrupt.reset();
}
