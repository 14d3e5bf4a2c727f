; 0FB1: HL = the video RAM address of the cursor. Other registers kept.
cursor_address:
        push af
        push de
        ld a, (cursor_row)
        call row_start
        ld a, (cursor_col)
        ld e, a
        ld d, 0
        add hl, de
        pop de
        pop af
        ret
