; The screen: cursor movement, scrolling, clearing, and inserting and deleting in a row.

; 0DDC: display control by code in A: C0 scroll, C1-C4 cursor down/up/right/left, C5 home,
; C6 clear, C7 delete, C8 insert, CD carriage return; other codes do nothing. All registers kept.
display_control:
        push af
        push bc
        push de
        push hl
        call control_screen
        pop hl
        pop de
        pop bc
        pop af
        ret

control_screen:
        cp DC_RETURN
        jr z, carriage_return
        sub DC_SCROLL
        ret c
        cp (control_table_end - control_table) / 2
        ret nc
        add a, a
        ld hl, control_table
        call add_a_to_hl
        ld a, (hl)
        inc hl
        ld h, (hl)
        ld l, a
        jp (hl)

control_table:
        dw scroll_up, cursor_down, cursor_up, cursor_right, cursor_left
        dw cursor_home, clear_screen, delete_left, insert_blank
control_table_end:

; Column 0 of the next row, scrolling at the bottom. The new row starts a line of its own.
carriage_return:
        xor a
        ld (cursor_col), a
        call cursor_down
        ld a, (cursor_row)
        call row_mark
        ld (hl), 0
        ret

; The cursor's row, just wrapped into from the end of the row above (so never row 0), goes
; on with the line there. A line has two rows at most: after a second row the cursor's row
; starts a line of its own instead.
continue_line:
        ld a, (cursor_row)
        dec a
        call row_mark                   ; the row above's mark
        ld a, (hl)
        xor 1
        inc hl
        ld (hl), a
        ret z
        ld a, (cursor_row)
        cp ROWS - 1
        ret z
        inc hl
        ld (hl), 0                      ; the row below, now after a second row, starts a line
        ret

; HL = the mark of row A: 1 when the row goes on with the line of the row above, else 0.
row_mark:
        ld hl, row_marks
        jp add_a_to_hl

; Z clear when row A (0 to ROWS, the row below the screen) goes on with the line above it.
row_continued:
        cp ROWS
        jr nc, row_continued_below
        push hl
        call row_mark
        ld a, (hl)
        pop hl
        or a
        ret
row_continued_below:
        xor a
        ret

; One row down; at the bottom row the screen scrolls instead.
cursor_down:
        ld a, (cursor_row)
        inc a
        cp ROWS
        jr c, cursor_down_set
        call scroll_up
        ld a, ROWS - 1
cursor_down_set:
        ld (cursor_row), a
        ret

cursor_up:
        ld a, (cursor_row)
        or a
        ret z
        dec a
        ld (cursor_row), a
        ret

; One cell right; from the last column to the start of the next row.
cursor_right:
        ld a, (cursor_col)
        inc a
        cp COLUMNS
        jr c, cursor_right_set
        call cursor_down
        xor a
cursor_right_set:
        ld (cursor_col), a
        ret

; One cell left; from column 0 to the end of the row above, and nowhere from the top left.
cursor_left:
        ld a, (cursor_col)
        or a
        jr z, cursor_left_row
        dec a
        ld (cursor_col), a
        ret
cursor_left_row:
        ld a, (cursor_row)
        or a
        ret z
        dec a
        ld (cursor_row), a
        ld a, COLUMNS - 1
        ld (cursor_col), a
        ret

cursor_home:
        xor a
        ld (cursor_col), a
        ld (cursor_row), a
        ret

; Blanks in the monitor's colours everywhere, and the cursor home.
clear_screen:
        ld hl, TEXT_VRAM
        ld bc, SCREEN_CELLS
        ld e, BLANK
        call fill
        ld hl, COLOR_VRAM
        ld bc, SCREEN_CELLS
        ld e, SCREEN_COLOUR
        call fill
        ld hl, row_marks
        ld bc, ROWS
        ld e, 0
        call fill
        ld a, NO_ROW
        ld (input_row), a
        jr cursor_home

; Fills BC bytes from HL with E.
fill:
        ld (hl), e
        inc hl
        dec bc
        ld a, b
        or c
        jr nz, fill
        ret

; Every row one up, characters and colours; the bottom row blank. The rows' marks and the row
; get_line began in move with their text.
scroll_up:
        ld hl, TEXT_VRAM + COLUMNS
        ld de, TEXT_VRAM
        ld bc, SCREEN_CELLS - COLUMNS
        ldir
        ld hl, COLOR_VRAM + COLUMNS
        ld de, COLOR_VRAM
        ld bc, SCREEN_CELLS - COLUMNS
        ldir
        ld hl, TEXT_VRAM + SCREEN_CELLS - COLUMNS
        ld bc, COLUMNS
        ld e, BLANK
        call fill
        ld hl, COLOR_VRAM + SCREEN_CELLS - COLUMNS
        ld bc, COLUMNS
        ld e, SCREEN_COLOUR
        call fill
        ld hl, row_marks + 1
        ld de, row_marks
        ld bc, ROWS - 1
        ldir
        xor a
        ld (de), a                      ; the new bottom row
        ld (row_marks), a               ; a second row at the top lost its first
        ld hl, input_row                ; off the top, get_line's row is forgotten
        ld a, (hl)
        cp NO_ROW
        ret z
        or a
        jr z, scroll_up_input_gone
        dec (hl)
        ret
scroll_up_input_gone:
        ld (hl), NO_ROW
        ret

; Deletes the character left of the cursor: the rest of the row moves left and a blank comes
; in at its end. Nothing happens in column 0.
delete_left:
        ld a, (cursor_col)
        or a
        ret z
        dec a
        ld (cursor_col), a
        ld b, a
        ld a, COLUMNS - 1
        sub b                           ; cells after the cursor, at least one
        ld c, a
        ld b, 0
        call cursor_address
        ld d, h
        ld e, l
        inc hl
        ldir
        ld a, BLANK
        ld (de), a
        ret

; Inserts a blank at the cursor: the rest of the line moves right, from its first row into its
; second when it has one, and the line's last character goes.
insert_blank:
        call cursor_address
        ld a, (cursor_row)
        inc a
        call row_continued
        ld a, COLUMNS - 1
        jr z, insert_blank_cells
        add a, COLUMNS                  ; the row below moves too
insert_blank_cells:
        ld b, a
        ld a, (cursor_col)
        ld c, a
        ld a, b
        sub c                           ; the cells after the cursor, which move
        ld c, a
        ld b, 0
        jr z, insert_blank_end
        add hl, bc
        ld d, h
        ld e, l                         ; the line's last cell
        dec hl
        lddr
        ex de, hl                       ; the cursor's cell
insert_blank_end:
        ld (hl), BLANK
        ret

; HL = the text video RAM address of column 0 of row A. DE kept.
row_start:
        push de
        ld l, a
        ld h, 0
        add hl, hl
        add hl, hl
        add hl, hl
        ld d, h
        ld e, l
        add hl, hl
        add hl, hl
        add hl, de                      ; row x 40
        ld de, TEXT_VRAM
        add hl, de
        pop de
        ret
