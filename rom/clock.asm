; The clock: counter 1 expires once a second (it counts scan lines) and counter 2 counts the
; seconds left in the half day, so the time of day is read from the counter itself. Counter
; 2's expiry interrupts; the handler turns morning into afternoon and starts the counter on a
; whole half day (set_time gave it only what was left of one).

; 003B: A = 0 morning / 1 afternoon, DE = seconds. The half-day flag is read between two
; readings of the counter and kept only when they agree: an expiry, which turns the flag,
; starts the counter anew, so none came in between.
read_time:
        push bc
        push hl
read_time_again:
        call read_seconds_left
        ld a, (half_day)
        ld b, a
        push hl
        call read_seconds_left
        pop de
        or a
        sbc hl, de
        jr nz, read_time_again
        ld hl, SECONDS_PER_HALF_DAY
        or a
        sbc hl, de
        ex de, hl
        ld a, b
        pop hl
        pop bc
        ret

; HL = counter 2, latched first so that its two bytes belong to one count.
read_seconds_left:
        ld a, PIT_LATCH_SECONDS
        ld (PIT_CONTROL), a
        ld a, (PIT_SECONDS)
        ld l, a
        ld a, (PIT_SECONDS)
        ld h, a
        ret

; The monitor's interrupt handler, reached through the jump at 1038.
clock_interrupt:
        push af
        ld a, (half_day)
        xor 1
        ld (half_day), a
        ld a, PIT_SECONDS_MODE
        ld (PIT_CONTROL), a
        ld a, SECONDS_PER_HALF_DAY & 0xFF
        ld (PIT_SECONDS), a
        ld a, SECONDS_PER_HALF_DAY >> 8
        ld (PIT_SECONDS), a
        pop af
        ei
        reti
