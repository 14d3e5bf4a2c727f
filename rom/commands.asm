; 00AD: the command loop. Programs come back here with JP 00AD, by a plain RET from the
; program the monitor started, or through the cold start; the stack is set up anew each time.
command_loop:
        ld sp, STACK_TOP
        call wait_break_released
        call newline_if_needed
        ld a, '*'
        call print_char
        ld de, LINE_BUFFER
        call get_line
        ld hl, command_loop             ; a command (and the program it starts) returns here
        push hl
        call skip_blanks
        cp '*'                          ; a line taken with its prompt
        jr nz, command_letter
        inc de
        call skip_blanks
command_letter:
        inc de
        ld hl, command_table
        ld b, (command_table_end - command_table) / 3
command_find:
        cp (hl)
        inc hl
        jr z, command_found
        inc hl
        inc hl
        djnz command_find
        cp CR
        ret z                           ; an empty line gives a new prompt
        cp CH_ESCAPE
        ret z                           ; and so does Shift+Break
        ld de, message_unknown_command
        jr say
command_found:
        ld a, (hl)
        inc hl
        ld h, (hl)
        ld l, a
        jp (hl)

; Each command: its letter and its routine, which finds its arguments at DE.
command_table:
        db 'L'
        dw command_load
        db 'J'
        dw command_jump
        db 'S'
        dw command_save
        db 'V'
        dw command_verify
        db 'D'
        dw command_dump
        db 'M'
        dw command_modify
        db 'B'
        dw command_click
        db '#'
        dw command_ram
command_table_end:

; Moves DE past blanks; A = the character there.
skip_blanks:
        ld a, (de)
        cp ' '
        ret nz
        inc de
        jr skip_blanks

; Prints the message at DE on a line of its own.
say:
        call print_message
        jp newline

; HL = the next four hex digits after DE, blanks before them allowed; DE moves past them.
; Carry set, with a message, when there are none.
read_address:
        call skip_blanks
        call hex_word
        jr c, bad_address
        inc de
        inc de
        inc de
        inc de
        ret
bad_address:
        push de
        ld de, message_bad_address
        call say
        pop de
        scf
        ret

; The start and end addresses after DE to arg_first and arg_second, as read_address reads them.
read_range:
        call read_address
        ret c
        ld (arg_first), hl
        call read_address
        ret c
        ld (arg_second), hl
        ret

; HL = the bytes from arg_first to arg_second, DE = arg_first; carry set when the end is before
; the start, else Z set when the range is all 64 KB.
range_size:
        ld hl, (arg_second)
        ld de, (arg_first)
        or a
        sbc hl, de
        ret c
        inc hl
        ld a, h
        or l
        ret

; Jaaaa: run the program at aaaa.
command_jump:
        call read_address
        ret c
        jp (hl)

; Dssss eeee: eight bytes a line in hex and as characters, until the line holding eeee.
; Shift+Break stops it.
command_dump:
        call read_range
        ret c
        call range_size
        ld de, message_bad_range
        jr c, say
        ld hl, (arg_first)
        ld de, (arg_second)             ; the last address
dump_line:
        call print_hex_word
        ld b, 8
        push hl
dump_hex:
        call print_space
        ld a, (hl)
        call print_hex_byte
        inc hl
        djnz dump_hex
        pop hl
        call print_space
        ld b, 8
dump_characters:
        ld a, (hl)
        cp ' '
        jr nc, dump_character
        ld a, '.'                       ; control codes would act
dump_character:
        call print_char
        inc hl
        djnz dump_characters
        call newline
        call break_pressed
        ret z
        ld a, h
        or l
        ret z                           ; past FFFF
        dec hl                          ; the line's last address
        or a
        sbc hl, de
        add hl, de
        inc hl
        jr c, dump_line
        ret

; Maaaa: show each address and its byte; a new value in hex replaces it, Return alone keeps
; it, and Shift+Break ends.
command_modify:
        call read_address
        ret c
modify_byte:
        call print_hex_word
        call print_space
        ld a, (hl)
        call print_hex_byte
        call print_space
        ld de, LINE_BUFFER
        call get_line
        call skip_blanks
        cp CH_ESCAPE
        ret z
        cp CR
        jr z, modify_next
        call hex_byte
        jr c, modify_byte               ; not a hex byte: ask again
        ld (hl), a
modify_next:
        inc hl
        jr modify_byte

; B: the key click on or off.
command_click:
        ld hl, click_on
        ld a, (hl)
        xor 1
        ld (hl), a
        ld de, message_click_off
        jp z, say
        ld de, message_click_on
        jp say

; #: RAM at 0000-0FFF, then run what is there. The switch must run from RAM, so a copy of it
; goes to the line buffer.
command_ram:
        ld hl, ram_start
        ld de, LINE_BUFFER
        ld bc, ram_start_end - ram_start
        ldir
        di
        jp LINE_BUFFER
ram_start:
        out (0xE0), a
        jp 0x0000
ram_start_end:
