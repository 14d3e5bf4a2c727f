// The key-assign reader over an arbitrary file, then key events through the keyboard under
// whatever rules the file left:
//   byte 0     the number of key events, up to 15
//   2 bytes    each event: the host key, then bit 0 down (else up) and bit 1 the right Shift
//   the rest   the file
// What must hold: the reader answers 1 exactly when it reported no fault, and at most one fault
// per file; once every host key held is let go, no key of the matrix is pressed.
#include <string>

#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_directory.h"
#include "fuzz/targets.h"
#include "keyboard/key_assign.h"
#include "keyboard/keyboard.h"

namespace fuzz {

namespace {

class FaultCount final : public MachineEvents {
public:
    void tape_notice(int32_t) override {}
    void tape_message(const std::string&) override {}
    void key_assign_fault(const std::string& text) override {
        check(!text.empty(), "a fault says what it is");
        ++faults;
    }
    size_t faults = 0;
};

}  // namespace

int run_key_assign_input(const uint8_t* bytes, size_t count) {
    // Not the keyboard's own "ka.txt", which it reads by itself when it starts.
    static const std::string path = scratch_file("keys.txt");
    ByteReader input(bytes, count);
    const uint8_t events = input.byte() % 16;
    uint8_t keys[15][2] = {};
    for (uint8_t i = 0; i < events; ++i) {
        keys[i][0] = input.byte();
        keys[i][1] = input.byte();
    }
    write_scratch_file(path, input.rest(), input.rest_size());

    FaultCount reported;
    KEYBOARD keyboard;
    keyboard.events = &reported;
    keyboard.assign_path = scratch_file("no-such-ka.txt");
    keyboard.initialize();
    const int loaded = load_key_assign(keyboard, path);
    check(loaded == (reported.faults == 0 ? 1 : 0) && reported.faults <= 1,
          "the reader answers 1 exactly when it reports no fault");

    for (uint8_t i = 0; i < events; ++i) {
        if (keys[i][1] & 1) {
            keyboard.key_down_event(keys[i][0], keys[i][1] & 2);
        } else {
            keyboard.key_up_event(keys[i][0]);
        }
        for (uint8_t row = 0; row < 16; ++row) {
            keyboard.receive_signal(KEYBOARD::SIG_ROW_SELECT, row, 0x0F);
            keyboard.read_port8(0);
        }
    }
    for (uint8_t key : keyboard.held_keys()) keyboard.key_up_event(key);
    for (uint8_t row = 0; row < 10; ++row) {
        keyboard.receive_signal(KEYBOARD::SIG_ROW_SELECT, row, 0x0F);
        check(keyboard.row_bits() == 0xFF, "no key is pressed once every held key is let go");
    }
    return 0;
}

}  // namespace fuzz
