; A processor workload of our own, as a CP/M .COM program that never ends: block moves, index
; and bit instructions, calls and pushes, arithmetic and jumps, with the harness raising an
; IM 1 interrupt at a fixed rate. The interrupt routine counts in `ticks`, the main loop its
; rounds in `rounds`.
        org 0x0100
start:  ld a, 0xC3              ; JP interrupt at 0038
        ld (0x0038), a
        ld hl, interrupt
        ld (0x0039), hl
        im 1
        ei

round:  ; Block moves, both ways.
        ld hl, source
        ld de, target
        ld bc, 48
        ldir
        ld hl, target + 47
        ld de, source + 47
        ld bc, 48
        lddr

        ; Index and bit instructions over a table.
        ld ix, table
        ld iy, table + 16
        ld b, 16
indexed:
        ld a, (ix + 0)
        add a, (iy + 1)
        ld (ix + 2), a
        inc (iy + 3)
        xor (ix + 4)
        ld (iy + 5), a
        rlc (ix + 6)
        set 3, (iy + 7)
        bit 5, (ix + 1)
        jr z, skip
        res 3, (iy + 7)
skip:   inc ix
        inc iy
        djnz indexed

        ; Calls, nested, with the stack.
        ld b, 8
calls:  push bc
        call outer
        pop bc
        djnz calls

        ; Register arithmetic and conditional jumps.
        ld hl, 0x1234
        ld de, 0x0F0F
        ld c, 24
arith:  add hl, de
        ex de, hl
        sbc hl, de
        ld a, h
        and 0x3C
        or l
        cp 0x80
        jp nc, high
        rla
        jr carried
high:   rra
carried:
        srl c
        rl c
        dec c
        jr nz, arith

        ld hl, (rounds)
        inc hl
        ld (rounds), hl
        jp round

outer:  ld a, (table)
        call inner
        ld (table + 8), a
        ret

inner:  push hl
        ld hl, table + 9
        add a, (hl)
        inc hl
        adc a, (hl)
        ex (sp), hl
        pop hl
        ret nc
        inc a
        ret

interrupt:
        push af
        push hl
        ld hl, (ticks)
        inc hl
        ld (ticks), hl
        pop hl
        pop af
        ei
        reti

rounds: dw 0
ticks:  dw 0
source: ds 48, 0x5A
target: ds 48, 0
table:  db 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16
        ds 40, 0x33
