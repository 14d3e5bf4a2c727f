; Rewrites all 1,000 character cells and their colours over and over, column by column, so that
; every text row changes in every frame: the video-RAM wait lets about 1,000 accesses through in
; a frame, half of a whole pass. Each pass writes the next character code and colour.
        org 0
        di
        ld c, 0
pass:   ld ix, 0xD000
        ld b, 40
column: push bc
        push ix
        pop hl
        ld de, 40
        ld b, 25
cell:   ld (hl), c              ; the character
        set 3, h                ; its colour, 0800 above
        ld (hl), c
        res 3, h
        add hl, de
        djnz cell
        inc ix
        pop bc
        djnz column
        inc c
        jr pass
