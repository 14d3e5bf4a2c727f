; A monitor with a loader of its own: it starts the motor, reads the next record's header block
; and data block from the read signal into the header area and the load address, stops the
; motor and runs the program at its execution address.
        include 'signal_tape.inc'

        org 0
        di
        ld sp, 0x10F0
        ld a, PPI_MODE
        ld (PPI_CONTROL), a
        call motor_on
        failed_at 1
        ld hl, 0x10F0
        ld bc, 128
        call read_block
        failed_at 2
        ld hl, (0x1104)
        ld bc, (0x1102)
        call read_block
        failed_at 3
        call motor_off
        failed_at 4
        ld hl, (0x1106)
        jp (hl)

        include 'report.inc'
        include 'signal_routines.inc'

        ds 0x0436 - $, 0x76             ; clear of the monitor's tape routines
