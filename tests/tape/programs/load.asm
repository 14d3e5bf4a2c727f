; A monitor that loads the first program of the read tape through the monitor's read-header and
; read-data routines and runs it at the execution address its header gives.
        include 'tape_step.inc'

        org 0
        di
        ld sp, 0x10F0
        xor a
        ld b, 1
        tape_step 0x04D8
        ld b, 2
        tape_step 0x04F8
        ld hl, (0x1106)
        jp (hl)

        include 'report.inc'

        ; The tape routines' bytes: stop where a trap did not answer in their place.
        ds 0x0600 - $, 0x76
