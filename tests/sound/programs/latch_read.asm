; Reads counter 1 (count 0x0100, one down per scan line) 10,000 times through the counter-latch
; command and 10,000 times without it, counting the values outside 1-0x0100: the counts land at
; 8000 and 8002, and 8004 holds 0x55 when done.
        org 0
        di
        ld sp, 0xC000
        ld a, 0x00
        ld (0xE005), a
        ld a, 0x01
        ld (0xE005), a
        ld ix, 0
        ld bc, 10000
latched:
        ld a, 0x40              ; latch counter 1
        ld (0xE007), a
        ld a, (0xE005)
        ld e, a
        ld a, (0xE005)
        ld d, a
        call check
        dec bc
        ld a, b
        or c
        jr nz, latched
        ld (0x8000), ix
        ld ix, 0
        ld bc, 10000
unlatched:
        ld a, (0xE005)
        ld e, a
        ld a, (0xE005)
        ld d, a
        call check
        dec bc
        ld a, b
        or c
        jr nz, unlatched
        ld (0x8002), ix
        ld a, 0x55
        ld (0x8004), a
stop:   halt

; Counts DE in IX when it is 0 or above 0x0100.
check:  ld a, d
        or e
        jr z, outside
        ld hl, 0x0100
        or a
        sbc hl, de
        ret nc
outside:
        inc ix
        ret
