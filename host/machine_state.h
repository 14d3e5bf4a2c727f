// A machine's whole state as sections of bytes: one per part, each of its exact layout, so that
// a state can be kept in memory (the rewind ring) or in a file (with the picture and the sound
// ring) and put back into a machine built from the same ROM images.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/state/state_file.h"

struct Machine;

using StateSection = state::Section;

enum StateSectionId : uint32_t {
    SECTION_CLOCK = 1,
    SECTION_PROCESSOR,
    SECTION_MEMORY,
    SECTION_TIMER,
    SECTION_PARALLEL,
    SECTION_INTERRUPT,
    SECTION_KEYBOARD,
    SECTION_DISPLAY,
    SECTION_SOUND,
    SECTION_SCHEDULE,
    SECTION_TAPES,
    SECTION_TAPE_DECK,
};

// full: with the picture and the ring of samples, as a state file keeps them; without, a
// restored machine draws its picture afresh and starts its ring silent.
std::vector<StateSection> save_machine_state(Machine& machine, bool full);

// Puts the sections into the machine. Every section must be there once and be exactly of its
// layout with values the part can take; otherwise the answer is false with a one-line reason,
// and the machine is left exactly as it was. The tapes come back as the data recorder's
// reconnect_tapes says; its lines are appended to `notes`.
bool restore_machine_state(Machine& machine, const std::vector<StateSection>& sections, bool full,
                           std::string& error, std::vector<std::string>& notes);

// For states this program took itself (the rewind ring): no check against a scratch machine first.
void restore_trusted_state(Machine& machine, const std::vector<StateSection>& sections, bool full);
