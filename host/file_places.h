// Where the program keeps its files. Beside the program when it may write there, as a program
// unpacked into a folder of its own has always done; an installed program, whose folder it may
// not write, keeps them in the user's own folders as the XDG base directories name them.
#pragma once

#include <string>
#include <vector>

#include "host/machine.h"

struct FilePlaces {
    // "ss.txt", "pellanvortix.conf" and "ka.txt" (with its separator); made when first written.
    std::string settings_folder;
    // Where IPL.ROM and FONT.ROM are looked for, in this order (each with its separator).
    std::vector<std::string> rom_folders;

    // The places of a program in `program_directory`: its settings there when that directory
    // is writable, else in $XDG_CONFIG_HOME/pellanvortix; its ROM images from the first of that
    // directory, $XDG_DATA_HOME/pellanvortix and the installed data directory that holds each.
    static FilePlaces of_program(const std::string& program_directory);
    // Everything in one folder.
    static FilePlaces in(const std::string& folder);

    // The ROM image of that name in the first folder that holds it; in the first folder when
    // none does, so that the machine reads nothing there, as from a folder without it.
    std::string rom_file(const std::string& name) const;
    // What a machine reads by itself: the two ROM images and the key-assign file.
    MachinePaths machine_paths() const;
};

// The user's own data of the program: $XDG_DATA_HOME/pellanvortix/, by default
// ~/.local/share/pellanvortix/.
std::string user_data_folder();
