/*
 * Turns a trapped address into the recorder's mode 0 call, which ignores the zero length and
 * address.
 */
#include "tape/monitor_traps.h"

#include "tape/data_recorder.h"

namespace monitor_traps {

bool run(DataRecorder& tape, uint16_t address) {
    switch (address) {
        case WRITE_HEADER: return tape.tape_write_header(0, 0, 0) != 0;
        case WRITE_DATA: return tape.tape_write_data(0, 0, 0) != 0;
        case READ_HEADER: return tape.tape_read_header(0, 0, 0) != 0;
        case READ_DATA: return tape.tape_read_data(0, 0, 0) != 0;
        // Every other address verifies; a comparison that ran but found a difference still answers
        // false.
        default: {
            int32_t matched = 0;
            return tape.tape_verify(matched, 0, 0, 0) != 0 && matched != 0;
        }
    }
}

}  // namespace monitor_traps
