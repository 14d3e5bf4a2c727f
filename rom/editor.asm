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

; What a key other than Return does to the screen. DE kept.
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
        cp ' '
        jp c, print_char                ; the cursor keys, HOME and CLR
        ld c, a
        ld a, (cursor_col)
        cp COLUMNS - 1
        jr nz, edit_key_echo
        ld a, (cursor_row)
        call row_continued
        jr z, edit_key_echo
        ld a, c                         ; the last cell a line has: the cursor stays on it
        call to_display
        call cursor_address
        ld (hl), a
        ret
edit_key_echo:
        ld a, c
        jp print_char

; Stores the line under the cursor at DE, at most LINE_MAX bytes with its 0D, and leaves the
; cursor on the line's last row. Blanks at its end are left out. HL: the next cell taken; DE:
; the next byte of the buffer; B: the cells left to copy; C: the length of the line stored.
take_line:
        call line_taken
        cp LINE_MAX
        jr c, take_line_fits
        ld a, LINE_MAX - 1
take_line_fits:
        ld b, a
        ld c, a
take_line_copy:
        ld a, (hl)
        call to_character
        ld (de), a
        inc hl
        inc de
        djnz take_line_copy
take_line_trim:
        ld a, c
        or a
        jr z, take_line_end
        dec de
        ld a, (de)
        cp ' '
        jr nz, take_line_kept
        dec c
        jr take_line_trim
take_line_kept:
        inc de
take_line_end:
        ld a, CR
        ld (de), a
        ret

; HL = the first cell of the line under the cursor that get_line takes, A = the cells from there
; to the line's end (1 to 2 x COLUMNS); the cursor goes to the line's last row and the first
; cell's column. A line is one row, or two when the second goes on with the first. It is taken
; from where get_line began when that is inside it (so a prompt before the input is not), else
; from its start. B: the line's last row; C: the row taking begins in. DE kept.
line_taken:
        ld a, (cursor_row)
        ld b, a
        ld c, a
        call row_continued
        jr z, line_taken_below
        dec c                           ; the cursor is on the line's second row
        jr line_taken_rows
line_taken_below:
        ld a, b
        inc a
        call row_continued
        jr z, line_taken_rows
        inc b                           ; the line goes on in the row below
line_taken_rows:
        ld a, (input_row)
        cp c
        jr z, line_taken_input
        cp b
        jr nz, line_taken_whole
        ld c, a                         ; the input began in the line's second row
line_taken_input:
        ld a, (input_col)
        jr line_taken_from
line_taken_whole:
        xor a
line_taken_from:                        ; A = the column taking begins in, C its row
        ld (cursor_col), a
        ld a, c
        ld (cursor_row), a
        call cursor_address
        ld a, b
        ld (cursor_row), a
        cp c
        ld a, (cursor_col)
        jr z, line_taken_one_row
        sub COLUMNS                     ; and the whole row below
line_taken_one_row:
        neg
        add a, COLUMNS
        ret
