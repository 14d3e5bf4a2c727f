; The keyboard: the matrix scanned row by row through E000/E001, readings taken only when two
; of them a little apart agree, and keys turned into characters by the tables below.

; 09B3: wait for a key with a blinking cursor; A = character. A key held down repeats after
; about half a second, then about ten times a second. Other registers kept.
wait_key:
        push bc
        push de
        push hl
wait_key_poll:
        call blink_cursor
        call get_key
        ld hl, key_last
        or a
        jr z, wait_key_released
        cp (hl)
        jr nz, wait_key_new
        ld hl, (key_wait)               ; the same key still held
        dec hl
        ld (key_wait), hl
        ld a, h
        or l
        jr nz, wait_key_poll
        ld hl, REPEAT_POLLS
        jr wait_key_report
wait_key_released:
        ld (hl), a
        jr wait_key_poll
wait_key_new:
        ld (hl), a
        ld hl, REPEAT_DELAY_POLLS
wait_key_report:
        ld (key_wait), hl
        call hide_cursor
        call key_click
        ld a, (key_last)
        pop hl
        pop de
        pop bc
        ret

; Each poll of wait_key lasts the debounce wait and about 11 lines more for the two scans.
POLL_LINES:     equ DEBOUNCE_LINES + 11
REPEAT_DELAY_POLLS: equ REPEAT_DELAY_LINES / POLL_LINES
REPEAT_POLLS:   equ REPEAT_LINES / POLL_LINES

; Shows or hides the cursor as the blink bit (port C bit 6) says. The cursor is the cell's
; glyph from the other bank, its inverse.
blink_cursor:
        ld a, (PPI_C)
        rlca
        rlca
        and 1
        ld hl, cursor_shown
        cp (hl)
        ret z
flip_cursor:
        ld hl, cursor_shown
        ld a, (hl)
        xor 1
        ld (hl), a
        call cursor_address
        ld a, h
        add a, (COLOR_VRAM - TEXT_VRAM) >> 8
        ld h, a
        ld a, (hl)
        xor CURSOR_BANK
        ld (hl), a
        ret

hide_cursor:
        ld a, (cursor_shown)
        or a
        ret z
        jr flip_cursor

; 001B: the character of the key held now, 00 when none. Other registers kept.
get_key:
        push bc
        push de
        push hl
get_key_again:
        call scan_matrix
        ld h, a
        ld l, b
        ld de, DEBOUNCE_LINES
        call wait_lines
        call scan_matrix
        cp h
        jr nz, get_key_again
        ld a, b
        cp l
        jr nz, get_key_again
        ld a, h
        cp NO_KEY
        jr z, get_key_none
        ld hl, key_characters
        dec b
        jr nz, get_key_look_up
        ld hl, key_characters_shifted
get_key_look_up:
        call add_a_to_hl
        ld a, (hl)
        jr get_key_done
get_key_none:
        xor a
get_key_done:
        pop hl
        pop de
        pop bc
        ret

; A = the number (row x 8 + bit) of the first key held, SHIFT and CTRL not counted, NO_KEY
; when none; B = 1 when SHIFT is held, else 0. C, DE and HL kept.
scan_matrix:
        push de
        ld a, KEY_SHIFT_ROW
        call read_key_row
        and 1 << KEY_SHIFT_BIT
        ld b, a
        ld e, 0
scan_matrix_row:
        ld a, e
        call read_key_row
        ld d, a
        ld a, e
        cp KEY_SHIFT_ROW
        ld a, d
        jr nz, scan_matrix_row_read
        and ~((1 << KEY_SHIFT_BIT) | (1 << KEY_CTRL_BIT)) & 0xFF
scan_matrix_row_read:
        or a
        jr nz, scan_matrix_found
        inc e
        ld a, e
        cp KEY_ROWS
        jr c, scan_matrix_row
        ld a, NO_KEY
        pop de
        ret
scan_matrix_found:
        ld d, a
        ld a, e
        add a, a
        add a, a
        add a, a
scan_matrix_bit:
        srl d
        jr c, scan_matrix_done
        inc a
        jr scan_matrix_bit
scan_matrix_done:
        pop de
        ret

; A = the keys of row A held, one bit each (1 = held).
read_key_row:
        ld (PPI_A), a
        ld a, (PPI_B)
        cpl
        ret

; 001E: Z set when Shift+Break is held. A changed.
break_pressed:
        ld a, KEY_SHIFT_ROW
        ld (PPI_A), a
        ld a, (PPI_B)
        and (1 << KEY_SHIFT_BIT) | (1 << KEY_BREAK_BIT)
        ret

; Waits while Shift+Break is held, so that the one that stopped a command does not end the
; next line as well. A changed.
wait_break_released:
        call break_pressed
        jr z, wait_break_released
        ret

; The character of each key by its number (row x 8 + bit), without and with SHIFT. 0: none.
; Row 0 bit 7 is CLR/HOME: HOME without SHIFT, CLR with it.
key_characters:
        db KEY_CR, ':', ';', 0, KEY_ALPHA, 0, KEY_GRAPH, CH_HOME                ; row 0
        db 0, 0, 0, ']', '[', '@', 'Z', 'Y'                                     ; row 1
        db 'X', 'W', 'V', 'U', 'T', 'S', 'R', 'Q'                               ; row 2
        db 'P', 'O', 'N', 'M', 'L', 'K', 'J', 'I'                               ; row 3
        db 'H', 'G', 'F', 'E', 'D', 'C', 'B', 'A'                               ; row 4
        db '8', '7', '6', '5', '4', '3', '2', '1'                               ; row 5
        db '.', ',', '9', '0', ' ', '-', 0x8B, 0x5C                             ; row 6 (^ is 8B, its glyph)
        db '/', '?', CH_LEFT, CH_RIGHT, CH_DOWN, CH_UP, KEY_DEL, KEY_INST       ; row 7
        db 0, 0, 0, 0, 0, 0, 0, KEY_BREAK                                       ; row 8
        db 0, 0, 0, 0, 0, 0, 0, 0                                               ; row 9
; With SHIFT: letters in lower case (the machine's codes for them), symbols over the digits
; and punctuation, and DEL becomes INST.
key_characters_shifted:
        db KEY_CR, '*', '+', 0, KEY_ALPHA, 0, KEY_GRAPH, CH_CLEAR               ; row 0
        db 0, 0, 0, 0x5F, 0xBE, 0x93, 0xA2, 0xBD                                ; ] ←, [ {, @ `, z, y
        db 0x9B, 0xA3, 0xAB, 0xA5, 0x96, 0xA4, 0x9D, 0xA0                       ; x w v u t s r q
        db 0x9E, 0xB7, 0xB0, 0xB3, 0xB8, 0xA9, 0xAF, 0xA6                       ; p o n m l k j i
        db 0x98, 0x97, 0xAA, 0x92, 0x9C, 0x9F, 0x9A, 0xA1                       ; h g f e d c b a
        db '(', 0x27, '&', '%', '$', '#', '"', '!'                              ; row 5
        db '>', '<', ')', 0xFF, ' ', '=', 0x5E, 0xC0                            ; 0 pi, ^ up arrow, \ |
        db '?', 0xFB, CH_LEFT, CH_RIGHT, CH_DOWN, CH_UP, KEY_INST, KEY_INST     ; ? pound
        db 0, 0, 0, 0, 0, 0, 0, KEY_BREAK                                       ; row 8
        db 0, 0, 0, 0, 0, 0, 0, 0                                               ; row 9
