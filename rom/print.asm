; Printing: characters of the machine's set through the display-code table, control codes
; through the display control routine.

; 0012: print the character in A. All registers kept.
print_char:
        push af
        push bc
        push de
        push hl
        call put_char
        pop hl
        pop de
        pop bc
        pop af
        ret

; Prints character A: glyphs from 20 on, 0D and 11-16 act, other control codes do nothing.
put_char:
        cp ' '
        jr nc, put_glyph
        cp CR
        jr z, put_return
        cp CH_DOWN
        ret c
        cp CH_CLEAR + 1
        ret nc
        call to_display                 ; C1-C6
        jp control_screen
put_return:
        ld a, DC_RETURN
        jp control_screen
put_glyph:
        call to_display
; Shows display code A at the cursor and moves the cursor on.
show_code:
        call cursor_address
        ld (hl), a
; Moves the cursor one cell on as the cursor key does; a row it wraps into goes on with the line.
advance_cursor:
        call cursor_right
        ld a, (cursor_col)
        or a
        ret nz
        jp continue_line

; Prints character A as 0018 does: 11-16 as their symbols, other control codes not at all.
put_raw_char:
        cp ' '
        jr nc, put_glyph
        cp CH_DOWN
        ret c
        cp CH_CLEAR + 1
        ret nc
        jr put_glyph

; 0015: print the bytes at DE up to 0D. All registers kept.
print_message:
        push af
        push bc
        push de
        push hl
        ld bc, put_char
        jr print_each

; 0018: as 0015, with control codes shown as their symbols. All registers kept.
print_message_raw:
        push af
        push bc
        push de
        push hl
        ld bc, put_raw_char
print_each:
        ld a, (de)
        cp CR
        jr z, print_each_done
        push bc
        push de
        call call_bc
        pop de
        pop bc
        inc de
        jr print_each
print_each_done:
        pop hl
        pop de
        pop bc
        pop af
        ret

call_bc:
        push bc
        ret

; 0006: cursor to the start of the next line. A changed.
newline:
        ld a, CR
        jp print_char

; 0009: a newline unless the cursor is in column 0. A changed.
newline_if_needed:
        ld a, (cursor_col)
        or a
        ret z
        jr newline

; 000C: one blank. A changed.
print_space:
        ld a, ' '
        jp print_char

; 000F: blanks up to the next tab stop (every 10 columns). A changed.
print_tab:
        call print_space
        ld a, (cursor_col)
print_tab_column:
        sub 10
        jr nc, print_tab_column
        cp -10 & 0xFF                   ; column a multiple of 10
        jr nz, print_tab
        ret
