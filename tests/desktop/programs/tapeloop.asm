; Reads the read tape for ever, a header and its data about ten times a second, through the
; monitor's tape routines, and shows how it went in text row 0, white on black: column 0
; counts the reads that succeeded, column 1 those that failed (each modulo 256), and column 2
; holds the first byte of the last block read. A font whose glyph c has c on every line shows
; each as its bits.
        org 0
        di
        ld sp, 0x10F0
        ld hl, 0xD800
        ld b, 3
colour: ld (hl), 0x70
        inc hl
        djnz colour
        xor a
        ld (0xD000), a
        ld (0xD001), a
        ld (0xD002), a
read:   call 0x04D8             ; the next header
        jr c, failed
        call 0x04F8             ; its data, at its load address
        jr c, failed
        ld hl, (0x1104)
        ld a, (hl)
        ld (0xD002), a
        ld hl, 0xD000
        jr counted
failed: ld hl, 0xD001
counted:
        inc (hl)
        ld bc, 13800            ; 26 cycles each: about 0.1 s
wait:   dec bc
        ld a, b
        or c
        jr nz, wait
        jr read

        ds 0x0436 - $, 0x76     ; the tape routines' addresses stay clear of the program
