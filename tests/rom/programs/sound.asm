; Sounds through the monitor's entries, in order, for the test to measure: the bell, a
; melody of middle A, high A and low A with a rest, then tone_on with count 2000 at 11A1.
; Loaded from tape at 1200; returns to the monitor.
        org 0x1200
        call 0x003E                 ; bell: about 880 Hz
        ld de, pause
        call 0x0030
        ld a, 4
        call 0x0041
        ld de, tune
        call 0x0030
        ld hl, 2000                 ; 894,886 Hz / 2000: about 447 Hz
        ld (0x11A1), hl
        call 0x0044
        ld de, pause
        call 0x0030                 ; the tone goes on while the rest is held...
        call 0x0047                 ; ...and stops here
        ret

pause:  db "R3", 0x0D
tune:   db "A3+A3-A3R3", 0x0D
