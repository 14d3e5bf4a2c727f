; Plays tones for ever: a tone of a count that changes every 0.1 s, the gate toggled with it,
; and text row 0, column 0 counting the changes, white on black.
        org 0
        di
        ld a, 0x70
        ld (0xD800), a
        ld a, 0x36              ; counter 0, both bytes, square wave
        ld (0xE007), a
        ld de, 0x0200
tone:   ld a, e
        ld (0xE004), a
        ld a, d
        ld (0xE004), a
        ld a, (0xD000)
        and 1
        ld (0xE008), a          ; the gate, open every other step
        ld hl, 0xD000
        inc (hl)
        ld hl, 0x0040
        add hl, de
        res 3, h                ; the count stays below 0800
        ex de, hl
        ld bc, 13800            ; 26 cycles each: about 0.1 s
wait:   dec bc
        ld a, b
        or c
        jr nz, wait
        jr tone
