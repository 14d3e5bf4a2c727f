; Conversions between the machine's characters and display codes, at their fixed addresses
; (0BB9, 0BCE), both through the table at 0C00 (display_codes.asm).

; 0BB9: A: character to display code. Other registers (and the flags) kept.
to_display:
        push hl
        ld h, display_codes >> 8
        ld l, a
        ld a, (hl)
        pop hl
        ret

        place 0x0BCE
; 0BCE: A: display code to character; a code no character shows gives a blank. Other
; registers kept.
to_character:
        push bc
        push hl
        ld hl, display_codes + ' '
        ld bc, 0x100 - ' '
        cpir
        jr z, to_character_found
        ld hl, display_codes + CH_DOWN  ; the symbols of the control codes
        ld bc, CH_CLEAR + 1 - CH_DOWN
        cpir
        ld a, ' '
        jr nz, to_character_done
to_character_found:
        dec hl
        ld a, l                         ; the table fills one page
to_character_done:
        pop hl
        pop bc
        ret
