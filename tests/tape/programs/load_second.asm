; A monitor that looks for the second program on the read tape the way a load by name does:
; it reads a header, finds it is not the one, reads the next header, then loads that program's
; data and runs it at the execution address its header gives.
        include 'tape_step.inc'

        org 0
        di
        ld sp, 0x10F0
        xor a
        ld b, 1
        tape_step 0x04D8
        ld b, 2
        tape_step 0x04D8
        ld b, 3
        tape_step 0x04F8
        ld hl, (0x1106)
        jp (hl)

        include 'report.inc'

        ds 0x0600 - $, 0x76
