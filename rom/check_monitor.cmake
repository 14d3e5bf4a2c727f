# Fails the build when the monitor ROM is not 4,096 bytes, when a routine that programs call
# at a fixed address has moved, or when an entry of the public table is not a JP to its
# routine. Run as: cmake -DROM=file -DLABELS=file -P check_monitor.cmake
set(fixed_routines
  command_loop=00AD hex_digit=03DA hex_value=03F9 hex_word=0410 hex_byte=041F
  write_header=0436 write_data=0475 read_header=04D8 read_data=04F8 verify=0588
  wait_key=09B3 to_display=0BB9 to_character=0BCE wait_vertical_blank=0DA6
  display_control=0DDC cursor_address=0FB1)
set(entry_table
  0000=cold_start 0003=get_line 0006=newline 0009=newline_if_needed 000C=print_space
  000F=print_tab 0012=print_char 0015=print_message 0018=print_message_raw 001B=get_key
  001E=break_pressed 0021=write_header 0024=write_data 0027=read_header 002A=read_data
  002D=verify 0030=play_melody 0033=set_time 0038=1038 003B=read_time 003E=bell
  0041=set_tempo 0044=tone_on 0047=tone_off)

file(SIZE "${ROM}" size)
if(NOT size EQUAL 4096)
  message(FATAL_ERROR "${ROM}: ${size} bytes, the monitor ROM must be 4096")
endif()

file(STRINGS "${LABELS}" label_lines REGEX "^[A-Za-z_][A-Za-z0-9_]*:[ \t]+equ")
foreach(line IN LISTS label_lines)
  if(line MATCHES "^([A-Za-z0-9_]+):[ \t]+equ[ \t]+\\$([0-9a-fA-F]+)")
    string(TOUPPER "${CMAKE_MATCH_2}" value)
    string(LENGTH "${value}" digits)
    while(digits LESS 4)
      string(PREPEND value "0")
      math(EXPR digits "${digits} + 1")
    endwhile()
    set("label_${CMAKE_MATCH_1}" "${value}")
  endif()
endforeach()

set(problems "")
foreach(pair IN LISTS fixed_routines)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 address)
  if(NOT DEFINED "label_${name}")
    string(APPEND problems "\n  ${name} is missing (wanted at ${address})")
  elseif(NOT "${label_${name}}" STREQUAL "${address}")
    string(APPEND problems "\n  ${name} is at ${label_${name}}, it must be at ${address}")
  endif()
endforeach()

file(READ "${ROM}" rom_hex HEX)
foreach(pair IN LISTS entry_table)
  string(REPLACE "=" ";" pair "${pair}")
  list(GET pair 0 address)
  list(GET pair 1 target)
  if(DEFINED "label_${target}")
    set(target_address "${label_${target}}")
  else()
    set(target_address "${target}")
  endif()
  math(EXPR offset "0x${address} * 2")
  string(SUBSTRING "${rom_hex}" ${offset} 6 jump)
  string(TOUPPER "${jump}" jump)
  string(SUBSTRING "${target_address}" 2 2 high)
  string(SUBSTRING "${target_address}" 0 2 low_first)
  set(wanted "C3${high}${low_first}")
  if(NOT jump STREQUAL wanted)
    string(APPEND problems "\n  the entry at ${address} is ${jump}, it must be JP ${target_address} (${target})")
  endif()
endforeach()

if(problems)
  message(FATAL_ERROR "The monitor's fixed addresses are wrong:${problems}")
endif()
