; Shows the keyboard: for ever, the reading of key row r (0-9) goes to the text video RAM at
; row 0, column r, white on black, so that a font whose glyph c has c on every line shows the
; row's bits as pixels (a pressed key is a 0 bit: a black pixel).
        org 0
        di
        ld a, 0x8A              ; 8255: port A out, port B in, port C upper in, lower out
        ld (0xE003), a
        ld hl, 0xD800
        ld b, 10
colour: ld (hl), 0x70
        inc hl
        djnz colour
scan:   ld hl, 0xD000
        ld c, 0
row:    ld a, c
        ld (0xE000), a          ; select the row
        ld a, (0xE001)          ; its keys, 0 for each pressed one
        ld (hl), a
        inc hl
        inc c
        ld a, c
        cp 10
        jr nz, row
        jr scan
