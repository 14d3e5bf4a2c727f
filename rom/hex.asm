; Hex conversions at their fixed addresses (03DA-0435). Programs call them directly, so each
; fits exactly the room up to the next one.

; 03DA: A (low nibble) to its ASCII hex digit.
hex_digit:
        and 0x0F
        cp 10
        jr c, hex_digit_number
        add a, 'A' - '0' - 10
hex_digit_number:
        add a, '0'
        ret

        place 0x03F9
; 03F9: the ASCII hex digit in A to its value 0-15; carry set when A is not a digit.
hex_value:
        sub '0'
        ret c
        cp 10
        ccf
        ret nc                  ; 0-9
        sub 'A' - '0'
        ret c                   ; between '9' and 'A'
        cp 6
        ccf
        ret c                   ; past 'F'
        add a, 10
        ret

        place 0x0410
; 0410: the four ASCII hex digits at DE to HL; carry set if one is not a digit. DE is kept.
hex_word:
        push de
        call hex_byte
        jr c, hex_word_done
        ld h, a
        inc de
        inc de
        call hex_byte
        ld l, a
hex_word_done:
        pop de
        ret

        place 0x041F
; 041F: the two ASCII hex digits at DE to A; carry set if one is not a digit. DE is kept.
hex_byte:
        push bc
        ld a, (de)
        call hex_value
        jr c, hex_byte_done
        rlca
        rlca
        rlca
        rlca
        ld c, a
        inc de
        ld a, (de)
        dec de
        call hex_value
        jr c, hex_byte_done
        or c                    ; clears the carry
hex_byte_done:
        pop bc
        ret
