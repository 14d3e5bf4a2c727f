; A monitor with a saver of its own: with the write bit low it starts the motor, writes the
; marker program as a record (its header block and its data block, through the write bit) and
; stops the motor. Reports step 0 when done.
        include 'signal_tape.inc'

        org 0
        di
        ld sp, 0x10F0
        ld a, PPI_MODE
        ld (PPI_CONTROL), a
        ld a, WRITE_LOW
        ld (PPI_CONTROL), a
        call motor_on
        failed_at 1
        ld ix, header
        ld bc, 128
        ld hl, 22000
        ld a, 40
        call write_block
        ld ix, marker
        ld bc, marker_end - marker
        ld hl, 11000
        ld a, 20
        call write_block
        call motor_off
        failed_at 2
        xor a
        ld b, 0
        jp report

        include 'report.inc'
        include 'signal_routines.inc'

header: db 0x01
        db "SIGNAL"
        ds 11, 0x0D
        dw marker_end - marker, 0x1200, 0x1203
        ds 128 - 0x18, 0
marker:
        incbin 'marker.bin'
marker_end:

        ds 0x0436 - $, 0x76             ; clear of the monitor's tape routines
