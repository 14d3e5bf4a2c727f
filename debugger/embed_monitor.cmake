# Writes the built-in monitor ROM's bytes and its labels into a C++ source, so that the library
# knows the monitor's labels and the ROM they belong to without reading files at run time.
# Run as: cmake -DROM=IPL.ROM -DLABELS=monitor.labels -DOUTPUT=file.cpp -P embed_monitor.cmake
file(READ "${ROM}" rom_hex HEX)
string(REGEX REPLACE "(................................)" "\\1\n" rom_hex "${rom_hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " rom_bytes "${rom_hex}")
string(REPLACE " \n" "\n    " rom_bytes "${rom_bytes}")
# Only the names with a lower-case letter: the monitor's labels and work areas. Its names in
# capitals are constants of its source (display and key codes, counts, bits, and some
# addresses), and most of them equal an address of the ROM by chance.
file(STRINGS "${LABELS}" label_lines REGEX "^[^:]*[a-z][^:]*:")
list(JOIN label_lines "\n" labels)
if(labels MATCHES "\\)labels\"")
  message(FATAL_ERROR "${LABELS} holds the literal's closing delimiter")
endif()
file(WRITE "${OUTPUT}.new" "// Written by debugger/embed_monitor.cmake from the monitor ROM as built.
#include \"debugger/builtin_monitor.h\"

namespace debugger {

namespace {
const uint8_t rom[] = {
    ${rom_bytes}};
}  // namespace

const std::span<const uint8_t> builtin_monitor_rom(rom);

const std::string_view builtin_monitor_labels = R\"labels(${labels})labels\";

}  // namespace debugger
")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
