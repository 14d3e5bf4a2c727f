; Plays 894,886.25 / 1000 Hz (8253 counter 0, count 03E8, mode 3) through the E008 gate for
; about 1.4 s of emulated time (3 x 65,536 loops of 26 cycles at 3,579,545 Hz), then closes
; the gate and stops.
        org 0
        di
        ld a, 0x36
        ld (0xE007), a
        ld a, 0xE8
        ld (0xE004), a
        ld a, 0x03
        ld (0xE004), a
        ld a, 0x01
        ld (0xE008), a          ; gate open
        ld d, 3
wait:   ld bc, 0
inner:  dec bc
        ld a, b
        or c
        jr nz, inner
        dec d
        jr nz, wait
        xor a
        ld (0xE008), a          ; gate closed
stop:   halt
