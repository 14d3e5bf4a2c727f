; The screen editor: keys edit the screen itself, and Return takes the line under the cursor.

; 0003: read one edited line into the buffer at DE, echoing; the line ends with 0D, at most
; 80 bytes with it. Shift+Break ends the input and stores 1B, 0D. All registers kept.
get_line:
        push af
        push bc
        push de
        push hl
        ld hl, (cursor_col)             ; column and row where the input begins
        ld (input_col), hl
get_line_key:
        call wait_key
        cp KEY_CR
        jr z, get_line_take
        cp KEY_BREAK
        jr z, get_line_break
        call edit_key
        jr get_line_key
get_line_break:
        call break_pressed
        jr nz, get_line_key             ; Break alone does nothing here
        ld a, CH_ESCAPE
        ld (de), a
        inc de
        ld a, CR
        ld (de), a
        jr get_line_done
get_line_take:
        call take_line
get_line_done:
        call newline
        pop hl
        pop de
        pop bc
        pop af
        ret

; What a key other than Return does to the screen.
edit_key:
        cp KEY_DEL
        jr nz, edit_key_insert
        ld a, DC_DELETE
        jp display_control
edit_key_insert:
        cp KEY_INST
        jr nz, edit_key_other
        ld a, DC_INSERT
        jp display_control
edit_key_other:
        cp KEY_DEL
        jr c, edit_key_print
        cp KEY_CR + 1
        ret c                           ; ALPHA, GRAPH and BREAK edit nothing
edit_key_print:
        jp print_char

; Stores the line under the cursor at DE and leaves the cursor on its last row. A line that
; wrapped into the next row is taken whole; it is taken from where get_line began when that
; is inside it (so a prompt before the input is not), else from its start. Blanks at its end
; are left out.
take_line:
        push de                         ; the buffer's start
        ld a, (cursor_row)
        ld hl, wrapped_row
        ld b, a                         ; B = the line's last row
        ld c, a                         ; C = its first row
        cp (hl)
        jr nz, take_line_below
        dec c                           ; the cursor is on the continuation
        jr take_line_rows
take_line_below:
        inc a
        cp (hl)
        jr nz, take_line_rows
        ld b, a                         ; the line goes on in the row below
take_line_rows:
        ld a, b
        ld (cursor_row), a
        ld a, (input_row)
        cp c
        jr z, take_line_from_input
        cp b
        jr z, take_line_from_input
        ld a, c
        call row_start
        jr take_line_counted
take_line_from_input:
        call row_start
        ld a, (input_col)
        call add_a_to_hl
take_line_counted:                      ; HL = the first cell taken
        ex de, hl
        ld a, b
        inc a
        call row_start                  ; HL = the cell after the line
        or a
        sbc hl, de
        ld a, l
        cp LINE_MAX
        jr c, take_line_fits
        ld a, LINE_MAX - 1
take_line_fits:
        ld b, a
        pop hl                          ; the buffer
        push hl
        ex de, hl
take_line_copy:
        ld a, (hl)
        call to_character
        ld (de), a
        inc hl
        inc de
        djnz take_line_copy
        pop hl                          ; the buffer's start
take_line_trim:
        ld a, e
        cp l
        jr nz, take_line_last
        ld a, d
        cp h
        jr z, take_line_end
take_line_last:
        dec de
        ld a, (de)
        cp ' '
        jr z, take_line_trim
        inc de
take_line_end:
        ld a, CR
        ld (de), a
        ret
