; Scans the ten keyboard rows for ever. For each row r it keeps
;   2000+r: the AND of every reading so far (a 0 bit: that key was seen pressed at some time)
;   2010+r: the latest reading
        org 0
        di
        ld a, 0x8A              ; 8255: port A out, port B in, port C upper in, lower out
        ld (0xE003), a
        ld hl, 0x2000
        ld b, 10
clear:  ld (hl), 0xFF
        inc hl
        djnz clear
scan:   ld hl, 0x2000
        ld de, 0x2010
        ld c, 0
row:    ld a, c
        ld (0xE000), a          ; select the row
        ld a, (0xE001)          ; its keys, 0 for each pressed one
        ld (de), a
        and (hl)
        ld (hl), a
        inc hl
        inc de
        inc c
        ld a, c
        cp 10
        jr nz, row
        jr scan
