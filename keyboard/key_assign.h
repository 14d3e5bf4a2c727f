// The key-assign file: records of 20 characters, each ended by CR LF or by LF alone. Records
// 1-8 replace the columns of key_matrix (record 1 bit 7 ... record 8 bit 0, digit pair j for
// row j); later records are commands "cc=Xvv" that define the file's translation rules:
//   blank  host key cc presses key code vv instead of its own
//   K      under symbol shift, cc gives vv alone
//   S      under symbol shift, cc gives vv with the machine's shift
//   L      host key cc is the symbol-shift key
//   R      host key cc is the machine-shift key
// A record starting with '-' ends the file, whatever its length; anything after it is free text.
#pragma once

#include <string>

class KEYBOARD;

// Reads the file into key_matrix and the keyboard's rules. Answers 1 when it was read to its
// end or a terminator without fault, and then the file's rules are in use; otherwise 0 and the
// built-in rules apply. A fault is reported to the keyboard's events; a file that cannot be opened is not.
// Matrix columns read before a fault stay in key_matrix.
int load_key_assign(KEYBOARD& keyboard, const std::string& path);
