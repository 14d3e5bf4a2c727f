; Writes the same count to 8253 counter 0 every 20 cycles (mode 3, high byte only: 0200), with
; the sound gate on.
        org 0
        di
        ld a, 0x26
        ld (0xE007), a
        ld a, 0x01
        ld (0xE008), a
        ld hl, 0xE004
        ld a, 0x02
write:  ld (hl), a              ; 7 cycles
        djnz write              ; 13 cycles
        jr write
