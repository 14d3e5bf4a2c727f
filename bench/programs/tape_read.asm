; Reads the tape signal for ever as a loader of its own does: starts the motor through port C
; bit 3, then waits for each rise of bit 5 and takes the level some 352 us after it (at
; 3.58 MHz), counting the long pulses at 0x3000.
        org 0
        di
        ld a, 0x8A                      ; A out, B in, C upper half in, lower half out
        ld (0xE003), a
        ld a, (0xE002)
        and 0x10
        jr nz, running
        ld a, 0x07                      ; a rise of bit 3 switches the motor on
        ld (0xE003), a
        ld a, 0x06
        ld (0xE003), a
running:
        ld hl, 0
low:    ld a, (0xE002)
        and 0x20
        jr nz, low
rise:   ld a, (0xE002)
        and 0x20
        jr z, rise
        ld a, 77
wait:   dec a
        jr nz, wait
        ld a, (0xE002)
        and 0x20
        jr z, low
        inc hl
        ld (0x3000), hl
        jr low

        ds 0x0436 - $, 0x76             ; clear of the monitor's tape routines
