; A "1-bit" player's trick: control words alternate between mode 3 (the line goes high) and
; mode 0 (it goes low), 2,634 cycles a round: 3,579,545 / 2,634 = 1,358.98 Hz.
        org 0
        di
        ld a, 0x01
        ld (0xE008), a
        ld hl, 0xE007
loop:   ld (hl), 0x36           ; 10
        ld b, 100               ; 7
high:   djnz high               ; 13 x 99 + 8
        ld (hl), 0x30           ; 10
        ld b, 100               ; 7
low:    djnz low                ; 13 x 99 + 8
        jp loop                 ; 10
