// The Load MZT and Save MZT file dialogs and the question before Save "Rewind to top" empties a
// tape: the data recorder's host side, which the main window's menus run.
#pragma once

class DataRecorder;

// Each answers whether a tape was inserted; a cancelled dialog leaves the inserted tape as it was.
bool choose_read_tape(DataRecorder& tape);
bool choose_save_tape(DataRecorder& tape);
// Save "Rewind to top": asks first when the file holds data; false when the user declines.
bool rewind_save_tape(DataRecorder& tape);
