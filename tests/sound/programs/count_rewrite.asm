; Counter 0 in mode 3 with its count (high byte only, 0x0100) written again every 20 cycles:
; a steady tone of 894,886.25 / 256 Hz, since a new count only takes over at the end of a
; half-cycle. Also the load for the speed report.
        org 0
        di
        ld a, 0x26              ; counter 0, high byte only, mode 3
        ld (0xE007), a
        ld a, 0x01
        ld (0xE008), a
        ld hl, 0xE004
loop:   ld (hl), a              ; 7
        djnz loop               ; 13
        jr loop
