; Writes a different count to 8253 counter 0 every 20 cycles (mode 3, high byte only: B x 256,
; counting down), with the sound gate on.
        org 0
        di
        ld a, 0x26
        ld (0xE007), a
        ld a, 0x01
        ld (0xE008), a
        ld hl, 0xE004
write:  ld (hl), b              ; 7 cycles
        djnz write              ; 13 cycles
        jr write
