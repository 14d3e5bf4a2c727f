// The key-assign reader over an arbitrary file, then key events through the keyboard under
// whatever rules the file left:
//   byte 0     the number of key events, up to 15
//   2 bytes    each event: the host key, then bit 0 down (else up) and bit 1 the right Shift
//   the rest   the file
// What must hold: the reader answers 1 exactly when it showed no message, and at most one
// message per file; once every host key held is let go, no key of the matrix is pressed.
#include <string>

#include "fuzz/byte_reader.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/scratch_directory.h"
#include "fuzz/targets.h"
#include "host/host_state.h"
#include "keyboard/key_assign.h"
#include "keyboard/key_matrix.h"
#include "keyboard/keyboard.h"
#include "platform/headless_platform.h"

namespace fuzz {

namespace {

struct KeyAssignBench {
    platform::HeadlessPlatform headless;
    // The table as the program starts with it; each input starts from it again.
    const KeyMatrix built_in_matrix = key_matrix;
    // Not "ka.txt", which a keyboard reads by itself from the program's folder.
    const std::string path = scratch_file("keys.txt");
};

}  // namespace

int run_key_assign_input(const uint8_t* bytes, size_t count) {
    static KeyAssignBench bench;
    ByteReader input(bytes, count);
    const uint8_t events = input.byte() % 16;
    uint8_t keys[15][2] = {};
    for (uint8_t i = 0; i < events; ++i) {
        keys[i][0] = input.byte();
        keys[i][1] = input.byte();
    }
    write_scratch_file(bench.path, input.rest(), input.rest_size());

    platform::install(&bench.headless);
    key_matrix = bench.built_in_matrix;
    bench.headless.message_boxes.clear();
    KEYBOARD keyboard;
    keyboard.initialize();
    const int loaded = load_key_assign(keyboard, bench.path);
    const size_t shown = bench.headless.message_boxes.size();
    check(loaded == (shown == 0 ? 1 : 0) && shown <= 1, "the reader answers 1 exactly when it shows no message");
    for (const auto& box : bench.headless.message_boxes) check(box.caption == "ERROR", "a fault is captioned ERROR");

    for (uint8_t i = 0; i < events; ++i) {
        bench.headless.right_shift = keys[i][1] & 2;
        if (keys[i][1] & 1) {
            keyboard.key_down_event(keys[i][0]);
        } else {
            keyboard.key_up_event(keys[i][0]);
        }
        for (uint8_t row = 0; row < 16; ++row) {
            keyboard.receive_signal(KEYBOARD::SIG_ROW_SELECT, row, 0x0F);
            keyboard.read_port8(0);
        }
    }
    bench.headless.right_shift = false;
    for (uint8_t key : keyboard.held_keys()) keyboard.key_up_event(key);
    for (uint8_t row = 0; row < 10; ++row) {
        keyboard.receive_signal(KEYBOARD::SIG_ROW_SELECT, row, 0x0F);
        check(keyboard.row_bits() == 0xFF, "no key is pressed once every held key is let go");
    }
    return 0;
}

}  // namespace fuzz
