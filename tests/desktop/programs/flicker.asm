; Changes the screen all the time: the first character cell counts up as fast as the
; processor runs, so every frame has a changed line to draw.
        org 0
        di
        ld a, 0x70
        ld (0xD800), a
count:  ld a, (0xD000)
        inc a
        ld (0xD000), a
        jr count
