; A loader in two stages, as programs load their later parts: one header read and data read for
; the first record, then a second data read of the marker program with the size and address the
; loader sets itself, with no header read in between. It then verifies the block and runs it.
        include 'tape_step.inc'

        org 0
        di
        ld sp, 0x10F0
        xor a
        ld b, 1
        tape_step 0x04D8
        ld b, 2
        tape_step 0x04F8
        ld hl, marker_end - marker
        ld (0x1102), hl
        ld hl, 0x1200
        ld (0x1104), hl
        xor a
        ld b, 3
        tape_step 0x04F8
        ld b, 4
        tape_step 0x0588
        jp 0x1203

        include 'report.inc'

marker:
        incbin 'marker.bin'
marker_end:

        ds 0x0600 - $, 0x76
