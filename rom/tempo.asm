; The melody tempo (melody.asm plays the notes).

; 0041: A = tempo 1 (slow) to 7 (fast), 4 about 120 beats a minute; out-of-range values are
; taken as the nearest. All registers kept.
set_tempo:
        push af
        push hl
        or a
        jr nz, set_tempo_not_zero
        inc a
set_tempo_not_zero:
        cp 8
        jr c, set_tempo_in_range
        ld a, 7
set_tempo_in_range:
        add a, a
        ld hl, tempo_table - 2
        call add_a_to_hl
        ld a, (hl)
        inc hl
        ld h, (hl)
        ld l, a
        ld (tempo_lines), hl
        pop hl
        pop af
        ret

; Scan lines of a 1/32 note at tempo 1 to 7: 30 beats a minute times the tempo.
tempo_table:
        dw 3930, 1965, 1310, 982, 786, 655, 561
