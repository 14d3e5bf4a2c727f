; The tape commands L, S and V.

; L or Lname: the next file on the tape, or the next one of that name. A machine-code program
; is started at its execution address; it returns to the command loop.
command_load:
        call skip_blanks                ; DE: the name, or the 0D after the command
load_next_header:
        call break_pressed
        jr z, load_stopped
        call read_header
        jr c, load_failed
        xor a
        ld (file_to_verify), a          ; the header describes another file now
        ld a, (de)
        cp CR
        jr z, load_found
        call name_matches
        jr nz, load_next_header
load_found:
        ld de, message_loading
        call print_message
        call print_name
        call newline
        call read_data
        jr c, load_cut_short
        ld a, 1
        ld (file_to_verify), a
        ld a, (HEADER_ATTRIBUTE)
        cp ATTRIBUTE_PROGRAM
        ld hl, (HEADER_EXEC)
        ret nz                          ; data stays where it was loaded
        jp (hl)
load_failed:
        ld de, message_read_error
        jp say
load_cut_short:
        ld de, message_cut_short
        jp say
load_stopped:
        ld de, message_break
        jp say

; Z set when the name at DE (up to its 0D) is the header's name.
name_matches:
        push de
        ld hl, HEADER_NAME
        ld b, NAME_LENGTH
name_matches_next:
        ld a, (de)
        cp (hl)
        jr nz, name_matches_done
        cp CR
        jr z, name_matches_done
        inc de
        inc hl
        djnz name_matches_next
        ld a, (de)
        cp CR                           ; a longer name than the header holds
name_matches_done:
        pop de
        ret

; Prints the header's name: up to its 0D, control codes as their symbols.
print_name:
        ld hl, HEADER_NAME
        ld b, NAME_LENGTH
print_name_next:
        ld a, (hl)
        cp CR
        ret z
        push bc
        push hl
        call put_raw_char
        pop hl
        pop bc
        inc hl
        djnz print_name_next
        ret

; Sssss eeee xxxx: save ssss-eeee as a machine-code program run from xxxx, under the name
; asked for. Shift+Break at the name gives up; the header is filled only once the name is
; taken, so it still describes the file saved before for V.
command_save:
        call read_range
        ret c
        call read_address
        ret c
        ld (arg_third), hl
        call range_size
        ld de, message_bad_range
        jp c, say
        ld de, message_too_long
        jp z, say                       ; all 64 KB cannot be said in the header
        ld de, message_name
        call print_message
        ld de, LINE_BUFFER
        call get_line
        call skip_blanks
        cp CH_ESCAPE
        ret z
        call set_header
        ld de, message_writing
        call print_message
        call print_name
        call newline
        call write_header
        jr c, save_failed
        call write_data
        jr c, save_failed
        ld a, 1
        ld (file_to_verify), a
        ld de, message_ok
        jp say
save_failed:
        ld de, message_write_error
        jp say

; The header of the program S saves: the name at DE, the range and the execution address of
; its arguments, no comment. It describes no file saved whole until the data is written.
set_header:
        xor a
        ld (file_to_verify), a
        call set_header_name
        ld a, ATTRIBUTE_PROGRAM
        ld (HEADER_ATTRIBUTE), a
        call range_size
        ld (HEADER_SIZE), hl
        ld (HEADER_LOAD), de
        ld hl, (arg_third)
        ld (HEADER_EXEC), hl
        ld hl, HEADER_COMMENT
        ld de, HEADER_COMMENT + 1
        ld bc, HEADER_END - HEADER_COMMENT - 1
        ld (hl), 0
        ldir
        ret

; The name at DE (up to its 0D, at most 16 characters) into the header, padded with 0D.
set_header_name:
        ld hl, HEADER_NAME
        ld b, NAME_LENGTH - 1
set_header_name_next:
        ld a, (de)
        cp CR
        jr z, set_header_name_pad
        ld (hl), a
        inc de
        inc hl
        djnz set_header_name_next
set_header_name_pad:
        inc b                           ; room left, with the 0D after the name
set_header_name_fill:
        ld (hl), CR
        inc hl
        djnz set_header_name_fill
        ret

; V: compare memory with the file last saved or loaded (the one the header describes).
command_verify:
        ld a, (file_to_verify)
        or a
        ld de, message_nothing_to_verify
        jp z, say
        call verify
        ld de, message_verify_error
        jp c, say
        ld de, message_ok
        jp say
