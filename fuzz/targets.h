// The bodies of the fuzz targets. Each takes one input of any length and content, runs it
// through the code under test and checks what must hold whatever the input; a failed check
// aborts (fuzz_check.h). They answer 0, as libFuzzer wants, and serve both the libFuzzer
// programs and the replay test of the kept inputs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// The data recorder: a short script of operations, then a read tape image (tape_target.cpp).
int run_tape_input(const uint8_t* bytes, size_t count);
// The tape signal decoder over a WAV recording (tape_signal_target.cpp).
int run_tape_signal_input(const uint8_t* bytes, size_t count);
// The key-assign reader, then a few key events (key_assign_target.cpp).
int run_key_assign_input(const uint8_t* bytes, size_t count);
// The settings file, read and written back (settings_target.cpp).
int run_settings_input(const uint8_t* bytes, size_t count);
// The program's own settings file, read, written and read again (app_settings_target.cpp).
int run_app_settings_input(const uint8_t* bytes, size_t count);
// The save-state file's reader, and encoded files with a byte changed (state_file_target.cpp).
int run_state_file_input(const uint8_t* bytes, size_t count);
// The whole machine over a memory image and key events (machine_target.cpp).
int run_machine_input(const uint8_t* bytes, size_t count);
// A machine's state put back from sections of any content (machine_state_target.cpp).
int run_machine_state_input(const uint8_t* bytes, size_t count);
// The debugger's symbol readers, each over a file, then the disassembler (symbol_targets.cpp).
int run_z80asm_labels_input(const uint8_t* bytes, size_t count);
int run_sdcc_map_input(const uint8_t* bytes, size_t count);
int run_sdcc_noi_input(const uint8_t* bytes, size_t count);
int run_address_list_input(const uint8_t* bytes, size_t count);

}  // namespace fuzz
