; 0FB1: HL = the video RAM address of the cursor. Other registers kept.
cursor_address:
        push af
        ld a, (cursor_row)
        call row_start
        ld a, (cursor_col)
        call add_a_to_hl
        pop af
        ret
