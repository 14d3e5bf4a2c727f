; Plays a steady tone: 8253 counter 0 with count 03E8 (1000), 894,886.25 / 1000 Hz, gated on
; through E008 bit 0.
        org 0
        di
        ld a, 0x36              ; counter 0, low then high byte, mode 3
        ld (0xE007), a
        ld a, 0xE8
        ld (0xE004), a
        ld a, 0x03
        ld (0xE004), a
        ld a, 0x01              ; the sound gate
        ld (0xE008), a
stop:   halt
