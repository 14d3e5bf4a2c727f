; Printing numbers in hex.

; Prints A as two hex digits. A changed.
print_hex_byte:
        push af
        rrca
        rrca
        rrca
        rrca
        call print_hex_digit
        pop af
print_hex_digit:
        call hex_digit
        jp print_char

; Prints HL as four hex digits. A changed.
print_hex_word:
        ld a, h
        call print_hex_byte
        ld a, l
        jr print_hex_byte
