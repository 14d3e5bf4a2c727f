; Prints its message, then ends in the way the byte at ENDING says (the test sets it in the
; tape it makes): 0 JP 0000, 1 JP 00AD, 2 a plain RET, 3 all RAM filled with HALT (0x76)
; before JP 0000. Loaded from tape at 1200 and started there.
FILL_CODE:      equ 0xCFF0              ; the filling runs from the top of RAM, past what it fills

        org 0x1200
        ld de, message
        call 0x0015
        call 0x0006
        ld a, (ending)
        or a
        jp z, 0x0000
        dec a
        jp z, 0x00AD
        dec a
        ret z
        ld hl, fill
        ld de, FILL_CODE
        ld bc, fill_end - fill
        ldir
        jp FILL_CODE

; Copied to FILL_CODE: fills 1000 up to just below itself, the stack and the work areas too.
fill:
        di
        ld hl, 0x1000
        ld de, 0x1001
        ld bc, FILL_CODE - 0x1001
        ld (hl), 0x76
        ldir
        jp 0x0000
fill_end:

message:
        db "PROGRAM RAN", 0x0D
ending:
        db 0
