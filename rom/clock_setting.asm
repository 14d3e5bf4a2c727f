; Setting the clock (clock.asm reads it).

; 0033: A = 0 morning / 1 afternoon, DE = seconds (0-43199; more counts on into the other half).
set_time:
        push bc
        push de
        push hl
        and 1
        ld b, a
        ex de, hl
        ld de, SECONDS_PER_HALF_DAY
        or a
        sbc hl, de
        jr nc, set_time_other_half
        add hl, de
        jr set_time_count
set_time_other_half:
        ld a, b
        xor 1
        ld b, a
set_time_count:
        ex de, hl                       ; DE = seconds into the half day
        ld hl, SECONDS_PER_HALF_DAY
        or a
        sbc hl, de                      ; counter 2 counts the seconds left
        call interrupts_off
        push af
        ld a, b
        ld (half_day), a
        ld a, PIT_LINES_MODE
        ld (PIT_CONTROL), a
        ld a, LINES_PER_SECOND & 0xFF
        ld (PIT_LINES), a
        ld a, LINES_PER_SECOND >> 8
        ld (PIT_LINES), a
        ld a, PIT_SECONDS_MODE
        ld (PIT_CONTROL), a
        ld a, l
        ld (PIT_SECONDS), a
        ld a, h
        ld (PIT_SECONDS), a
        pop af
        call interrupts_back
        pop hl
        pop de
        pop bc
        ret
