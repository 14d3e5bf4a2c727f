; Tones through 8253 counter 0 and the E008 gate, and the melodies built on them. Lengths are
; counted in scan lines, so they do not depend on the processor's clock.

BELL_COUNT:     equ 1017                ; 894,886 Hz / 880 Hz
BELL_LINES:     equ 1572                ; 0.1 s
CLICK_COUNT:    equ 224                 ; about 4 kHz
NOTE_GAP_LINES: equ 160                 ; silence closing each note, so repeated notes are heard apart

; 0044: start the tone whose count is at 11A1-11A2. BC and DE kept.
tone_on:
        ld hl, (tone_count)
; Starts a tone of count HL. The clock's interrupt writes the timer too, and a control word
; between the count's two bytes would spoil it, so interrupts wait meanwhile.
start_tone:
        call interrupts_off
        push af
        ld a, PIT_TONE_MODE
        ld (PIT_CONTROL), a
        ld a, l
        ld (PIT_TONE), a
        ld a, h
        ld (PIT_TONE), a
        pop af
        call interrupts_back
        ld a, 1
        ld (SOUND_GATE), a
        ret

; 0047: stop the tone.
tone_off:
        xor a
        ld (SOUND_GATE), a
        ret

; Stops the tone and counter 0 with it.
silence:
        call tone_off
        ld a, PIT_TONE_MODE
        ld (PIT_CONTROL), a
        ret

; 003E: a short beep of about 880 Hz.
bell:
        push de
        push hl
        ld hl, BELL_COUNT
        ld de, BELL_LINES
        call sound_for
        pop hl
        pop de
        ret

; A click for a key, when the key click is on.
key_click:
        ld a, (click_on)
        or a
        ret z
        push de
        push hl
        ld hl, CLICK_COUNT
        ld de, CLICK_LINES
        call sound_for
        pop hl
        pop de
        ret

; Sounds count HL for DE scan lines.
sound_for:
        call start_tone
        call wait_lines
        jp tone_off
