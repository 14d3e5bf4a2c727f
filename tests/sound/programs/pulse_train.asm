; A pulse train from mode 0 one-shots: each count of 223 sets the line low for 224 clocks, a
; quarter of the 3,583-cycle (895.75-clock) round, 999.04 Hz.
        org 0
        di
        ld a, 0x01
        ld (0xE008), a
        ld a, 0x10              ; counter 0, low byte only, mode 0
        ld (0xE007), a
        ld hl, 0xE004
        ld a, 223
loop:   ld (hl), a              ; 7
        ld b, 137               ; 7
first:  djnz first              ; 13 x 136 + 8
        ld b, 137               ; 7
second: djnz second             ; 13 x 136 + 8
        jp loop                 ; 10
