; Writes the tape signal for ever as a saver of its own does: starts the motor through port C
; bit 3, then writes short and long pulses in turn on bit 1 (high for 240 or 464 us, low for 264
; or 494 us at 3.58 MHz).
        org 0
        di
        ld sp, 0x10F0
        ld a, 0x8A                      ; A out, B in, C upper half in, lower half out
        ld (0xE003), a
        ld a, 0x07                      ; a rise of bit 3 switches the motor on
        ld (0xE003), a
        ld a, 0x06
        ld (0xE003), a
pulses: ld bc, 0x3435                   ; a short pulse's halves
        call pulse
        ld bc, 0x6668                   ; a long one's
        call pulse
        jr pulses

; High for B, then low for C rounds of 16 cycles.
pulse:  ld a, 0x03                      ; bit 1 set
        ld (0xE003), a
        ld a, b
high:   dec a
        jr nz, high
        ld a, 0x02
        ld (0xE003), a
        ld a, c
low:    dec a
        jr nz, low
        ret

        ds 0x0436 - $, 0x76             ; clear of the monitor's tape routines
