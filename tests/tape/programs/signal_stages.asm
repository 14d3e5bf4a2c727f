; A monitor that loads a program in two stages: the first record through the monitor's
; read-header and read-data routines, then the marker program, a data block without a header
; of its own, with a loader of its own that sets the size and the address itself, from where the
; routines left the tape. It then runs the marker program.
        include 'tape_step.inc'
        include 'signal_tape.inc'

        org 0
        di
        ld sp, 0x10F0
        ld a, PPI_MODE
        ld (PPI_CONTROL), a
        xor a
        ld b, 1
        tape_step 0x04D8
        ld b, 2
        tape_step 0x04F8
        call motor_on
        failed_at 3
        ld hl, 0x1200
        ld bc, marker_end - marker
        call read_block
        failed_at 4
        call motor_off
        failed_at 5
        jp 0x1203

        include 'report.inc'
        include 'signal_routines.inc'

marker:
        incbin 'marker.bin'
marker_end:

        ds 0x0436 - $, 0x76             ; clear of the monitor's tape routines
