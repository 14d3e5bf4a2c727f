; A plain tone as the monitor makes it: counter 0 in mode 3 with count 1000 (894,886.25 / 1000
; Hz), gated on through E008 bit 0 for about a second, then gated off.
        org 0
        di
        ld a, 0x36              ; counter 0, low then high byte, mode 3
        ld (0xE007), a
        ld a, 0xE8
        ld (0xE004), a
        ld a, 0x03
        ld (0xE004), a
        ld a, 0x01
        ld (0xE008), a
        ld d, 20                ; 20 x 6,885 x 26 cycles: 1.0002 s at 3,579,545 Hz
outer:  ld bc, 6885
inner:  dec bc
        ld a, b
        or c
        jr nz, inner
        dec d
        jr nz, outer
        xor a
        ld (0xE008), a
stop:   halt
