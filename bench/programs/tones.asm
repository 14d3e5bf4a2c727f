; Plays a scale for ever through 8253 counter 0 (mode 3, low then high byte) with the sound gate
; on: a new count about every 50 ms.
        org 0
        di
        ld a, 0x36
        ld (0xE007), a
        ld a, 0x01
        ld (0xE008), a
tune:   ld hl, notes
note:   ld e, (hl)
        inc hl
        ld d, (hl)
        inc hl
        ld a, d
        or e
        jr z, tune
        ld a, e
        ld (0xE004), a
        ld a, d
        ld (0xE004), a
        ld bc, 6900             ; 26 cycles a turn
wait:   dec bc
        ld a, b
        or c
        jr nz, wait
        jr note
notes:  dw 1711, 1524, 1358, 1282, 1142, 1017, 906, 855, 0
