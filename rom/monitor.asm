; The Pellanvortix monitor ROM: 4,096 bytes at 0000-0FFF. Programs for the machine call its
; routines at fixed addresses, so the layout below puts each of those exactly at its place
; and fills the room between them with the rest. `place` fails the assembly when the code
; before a fixed address has grown into it; the build checks the addresses again from the
; label file.
place:  macro address
        ds address - $, 0xFF
        endm

        include 'constants.inc'
        include 'tape.asm'

        org 0x0000
        include 'entry_table.asm'       ; 0000-0049
        include 'startup.asm'

        place 0x00AD
        include 'commands.asm'          ; command_loop at 00AD
        include 'print.asm'
        include 'melody.asm'

        place 0x03DA
        include 'hex.asm'               ; 03DA, 03F9, 0410, 041F

        place 0x0436
write_header:
        tape_failure
        include 'hex_print.asm'

        place 0x0475
write_data:
        tape_failure
        include 'sound.asm'

        place 0x04D8
read_header:
        tape_failure

        place 0x04F8
read_data:
        tape_failure
        include 'tempo.asm'
        include 'clock_setting.asm'

        place 0x0588
verify:
        tape_failure
        include 'clock.asm'             ; reading the clock, and its interrupt
        include 'tape_commands.asm'
        include 'messages.asm'
        include 'editor.asm'
        ; The line waits are the monitor's busiest loop: away from the blocks around the tape
        ; routines, where every opcode fetch is checked for a routine's address.
        include 'timing.asm'
        include 'arithmetic.asm'
        include 'interrupts.asm'

        place 0x09B3
        include 'keyboard.asm'          ; wait_key at 09B3

        place 0x0BB9
        include 'conversions.asm'       ; 0BB9, 0BCE

        place 0x0C00
        include 'display_codes.asm'

        place 0x0DA6
        include 'vertical_blank.asm'    ; 0DA6

        place 0x0DDC
        include 'screen.asm'            ; display_control at 0DDC

        place 0x0FB1
        include 'cursor.asm'            ; cursor_address at 0FB1

        place 0x1000
