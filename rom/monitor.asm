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
        include 'timing.asm'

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

        place 0x09B3
        include 'keyboard.asm'          ; wait_key at 09B3

        place 0x0BB9
; 0BB9: A: character to display code. Other registers (and the flags) kept.
to_display:
        push hl
        ld h, display_codes >> 8
        ld l, a
        ld a, (hl)
        pop hl
        ret

        place 0x0BCE
; 0BCE: A: display code to character; a code no character shows gives a blank. Other
; registers kept.
to_character:
        push bc
        push hl
        ld hl, display_codes + ' '
        ld bc, 0x100 - ' '
        cpir
        jr z, to_character_found
        ld hl, display_codes + CH_DOWN  ; the symbols of the control codes
        ld bc, CH_CLEAR + 1 - CH_DOWN
        cpir
        ld a, ' '
        jr nz, to_character_done
to_character_found:
        dec hl
        ld a, l                         ; the table fills one page
to_character_done:
        pop hl
        pop bc
        ret

        place 0x0C00
        include 'display_codes.asm'

        place 0x0DA6
; 0DA6: wait for the start of the vertical blank (port C bit 7 falls). All registers kept.
wait_vertical_blank:
        push af
wait_vertical_blank_display:
        ld a, (PPI_C)
        rlca
        jr nc, wait_vertical_blank_display      ; in the blank now: wait for the next frame
wait_vertical_blank_start:
        ld a, (PPI_C)
        rlca
        jr c, wait_vertical_blank_start
        pop af
        ret

        place 0x0DDC
        include 'screen.asm'            ; display_control at 0DDC

        place 0x0FB1
        include 'cursor.asm'            ; cursor_address at 0FB1

        place 0x1000
