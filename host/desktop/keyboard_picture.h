// Help > Keyboard: the machine's keys as rows of keys, one row of the key matrix a row, each
// key with its legend and the host keys that press it under the key rules in force (the
// built-in ones, or a key-assign file's).
#pragma once

#include <string>

#include "platform/platform.h"

class KEYBOARD;

// The host keys that press the key of the matrix at row, bit when held alone, by name and
// joined by " / "; "" when none does.
std::string host_keys_of(const KEYBOARD& keyboard, int row, int bit);

platform::DialogDescription keyboard_picture(const KEYBOARD& keyboard);
// Shows the picture until it is closed.
void run_keyboard_picture(const KEYBOARD& keyboard);
