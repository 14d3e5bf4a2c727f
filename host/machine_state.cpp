#include "host/machine_state.h"

#include <algorithm>
#include <functional>

#include "device/state_archive.h"
#include "host/machine.h"

namespace {

// Each section's fields, in both directions.
template <class Archive>
void visit_section(Machine& machine, uint32_t id, Archive& a, bool full) {
    switch (id) {
        case SECTION_CLOCK:
            a.field(machine.clock.cpu_clock_hz);
            a.field(machine.clock.emulated_time_us);
            a.check(machine.clock.cpu_clock_hz == MachineClock::standard_hz ||
                    machine.clock.cpu_clock_hz == MachineClock::slow_hz);
            a.check(machine.clock.emulated_time_us >= 0 && machine.clock.emulated_time_us <= MachineClock::latest_time_us);
            break;
        case SECTION_PROCESSOR: machine.cpu->state(a); break;
        case SECTION_MEMORY: machine.memory->state(a); break;
        case SECTION_TIMER: machine.memory->timer->state(a); break;
        case SECTION_PARALLEL: machine.ppi->state(a); break;
        case SECTION_INTERRUPT: machine.interrupt->state(a); break;
        case SECTION_KEYBOARD: machine.keyboard->state(a); break;
        case SECTION_DISPLAY: machine.display->state(a, full); break;
        case SECTION_SOUND: machine.sound->state(a, full); break;
        case SECTION_SCHEDULE: a.field(machine.schedule->cycle_accumulator); break;
        case SECTION_TAPES: machine.memory->tape.state(a); break;
        case SECTION_TAPE_DECK: machine.deck->state(a); break;
        default: a.check(false); break;
    }
}

// The deck after the tapes, whose signal it plays.
constexpr uint32_t section_ids[] = {SECTION_CLOCK,    SECTION_PROCESSOR, SECTION_MEMORY,   SECTION_TIMER,
                                    SECTION_PARALLEL, SECTION_INTERRUPT, SECTION_KEYBOARD, SECTION_DISPLAY,
                                    SECTION_SOUND,    SECTION_SCHEDULE,  SECTION_TAPES,    SECTION_TAPE_DECK};

const char* section_name(uint32_t id) {
    static const char* const names[] = {"clock",    "processor", "memory", "timer", "parallel interface",
                                        "interrupt", "keyboard", "display", "sound", "frame schedule",
                                        "tapes", "tape deck"};
    return id >= 1 && id <= std::size(names) ? names[id - 1] : "unknown";
}

// Loads every section in its order into the machine; false and a reason at the first fault.
bool load_sections(Machine& machine, const std::vector<StateSection>& sections, bool full, std::string& error) {
    for (uint32_t id : section_ids) {
        const auto found = std::find_if(sections.begin(), sections.end(), [id](const StateSection& s) { return s.id == id; });
        if (found == sections.end()) {
            error = std::string("the state has no ") + section_name(id) + " section";
            return false;
        }
        if (std::count_if(sections.begin(), sections.end(), [id](const StateSection& s) { return s.id == id; }) > 1) {
            error = std::string("the state has two ") + section_name(id) + " sections";
            return false;
        }
        StateLoader loader(found->bytes);
        visit_section(machine, id, loader, full);
        if (!loader.complete()) {
            error = std::string("the state's ") + section_name(id) + " section cannot be read";
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<StateSection> save_machine_state(Machine& machine, bool full) {
    std::vector<StateSection> sections;
    for (uint32_t id : section_ids) {
        StateSaver saver;
        visit_section(machine, id, saver, full);
        sections.push_back({id, std::move(saver.bytes)});
    }
    return sections;
}

bool restore_machine_state(Machine& machine, const std::vector<StateSection>& sections, bool full,
                           std::string& error, std::vector<std::string>& notes) {
    // Tried on a machine of its own first: a state that fails part of the way must not leave
    // the running machine half restored.
    IgnoredEvents ignored;
    Machine scratch(MachinePaths{}, ignored);
    scratch.power_on();
    if (!load_sections(scratch, sections, full, error)) return false;
    restore_trusted_state(machine, sections, full);
    const std::vector<std::string> tape_notes = machine.memory->tape.reconnect_tapes();
    notes.insert(notes.end(), tape_notes.begin(), tape_notes.end());
    return true;
}

void restore_trusted_state(Machine& machine, const std::vector<StateSection>& sections, bool full) {
    std::string unused;
    load_sections(machine, sections, full, unused);
}
