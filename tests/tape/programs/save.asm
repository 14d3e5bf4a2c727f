; A monitor that saves the marker program through the monitor's write-header and write-data
; routines: the header's first 32 bytes at 0x10F0, the program at its load address.
        include 'tape_step.inc'

        org 0
        di
        ld sp, 0x10F0
        ld hl, header
        ld de, 0x10F0
        ld bc, header_end - header
        ldir
        ld hl, program
        ld de, 0x1200
        ld bc, program_end - program
        ldir
        xor a
        ld b, 1
        tape_step 0x0436
        ld b, 2
        tape_step 0x0475
        ld b, 0
        jp report

        include 'report.inc'

; The header area, and 16 bytes after it that must not reach the tape.
header: db 0x01
        db "SAVED"
        ds 12, 0x0D
        dw program_end - program, 0x1200, 0x1203
        db "COMMENT!"
        ds 16, 0xEE
header_end:
program:
        incbin 'marker.bin'
program_end:

        ds 0x0600 - $, 0x76
