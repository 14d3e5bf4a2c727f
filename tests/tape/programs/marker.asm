; The program on the tapes: loaded at 0x1200 and entered at 0x1203, its execution address, it
; leaves 0xA5 at 0x3000. Entered at its load address instead, it stops at once.
        org 0x1200
        halt
        nop
        nop
entry:  ld a, 0xA5
        ld (0x3000), a
        halt
