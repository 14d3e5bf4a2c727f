; Writes three characters with their colours into the video RAM and stops.
;   cell 0   (row 0, column 0):   code 01, white on blue
;   cell 41  (row 1, column 1):   code 02, red on green
;   cell 999 (row 24, column 39): code 01 from the upper glyph bank (glyph 101), green on magenta
        org 0
        di
        ld a, 0x01
        ld (0xD000), a
        ld a, 0x71
        ld (0xD800), a
        ld a, 0x02
        ld (0xD000 + 41), a
        ld a, 0x24
        ld (0xD800 + 41), a
        ld a, 0x01
        ld (0xD000 + 999), a
        ld a, 0xC3
        ld (0xD800 + 999), a
stop:   halt
