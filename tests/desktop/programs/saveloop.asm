; Saves a record about twice a second for ever, through the monitor's tape routines, with
; 0.3 s between a header and its data. Record n (from 0, counting the saves that succeeded) is
; named "SLOW", holds 1,024 bytes of n AND FF, is loaded at 3000 and started at n. Text row 0,
; column 0 counts the records saved.
        org 0
        di
        ld sp, 0x10F0
        ld a, 0x70
        ld (0xD800), a
        ld hl, 0x10F0           ; the header: attribute, name padded with 0D, the rest 0
        ld de, 0x10F1
        ld bc, 31
        ld (hl), 0
        ldir
        ld hl, header
        ld de, 0x10F0
        ld bc, header_end - header
        ldir
        ld hl, 0
        ld (0x1106), hl
save:   ld a, (0x1106)
        ld hl, 0x3000
        ld de, 0x3001
        ld bc, 1023
        ld (hl), a
        ldir
        call 0x0436             ; the header
        jr c, again
        ld bc, 41000            ; 26 cycles each: about 0.3 s
        call wait
        call 0x0475             ; its data
        jr c, again
        ld hl, 0xD000
        inc (hl)
        ld hl, (0x1106)
        inc hl
        ld (0x1106), hl
again:  ld bc, 13800
        call wait
        jr save

wait:   dec bc
        ld a, b
        or c
        jr nz, wait
        ret

header: db 0x01
        db "SLOW"
        ds 13, 0x0D
        dw 1024, 0x3000
header_end:

        ds 0x0436 - $, 0x76     ; the tape routines' addresses stay clear of the program
