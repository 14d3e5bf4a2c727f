; A monitor that saves the marker program as save.asm does and then verifies it against memory
; with the monitor's verify routine, as the monitor's verify command does after a save.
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
        ld b, 3
        tape_step 0x0588
        ld b, 0
        jp report

        include 'report.inc'

header: db 0x01
        db "VERIFIED"
        ds 9, 0x0D
        dw program_end - program, 0x1200, 0x1203
header_end:
program:
        incbin 'marker.bin'
program_end:

        ds 0x0600 - $, 0x76
