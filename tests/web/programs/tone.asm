; Loaded from tape at 1200: prints its name through the monitor, then plays a steady tone for
; ever, 8253 counter 0 with count 1000: 894,886.25 / 1000 Hz.
        org 0x1200
        ld de, message
        call 0x0015
        ld a, 0x36              ; counter 0, low then high byte, mode 3
        ld (0xE007), a
        ld a, 0xE8
        ld (0xE004), a
        ld a, 0x03
        ld (0xE004), a
        ld a, 0x01              ; the sound gate
        ld (0xE008), a
hold:   jr hold

message:
        db "TONE 1000", 0x0D
