; A monitor that maps RAM over 0000-0FFF, puts a routine of its own at the read-header address
; and calls it, then maps the ROM back and calls the real read-header routine. It runs from RAM
; at 0x1300, out of the way of the bank switch.
        include 'tape_step.inc'

        org 0
        di
        ld sp, 0x10F0
        ld hl, image
        ld de, resident
        ld bc, resident_end - resident
        ldir
        jp resident

        ds 0x0600 - $, 0x76
image:
        org 0x1300
resident:
        out (0xE0), a
        ld hl, routine
        ld de, 0x04D8
        ld bc, routine_end - routine
        ldir
        xor a
        ld b, 1
        tape_step 0x04D8
        out (0xE2), a
        xor a
        ld b, 2
        tape_step 0x04D8
        ld b, 0
        jp report

; Leaves 0x5A at 0x3000 and returns with carry clear.
routine:
        ld a, 0x5A
        ld (0x3000), a
        or a
        ret
routine_end:

        include 'report.inc'
resident_end:
