; 0030: play the music string at DE up to 0D or C8. A note: an optional octave sign (- low,
; + high), an optional # (a semitone up), the name C D E F G A B or R (a rest) and an
; optional length digit 0-9; without a digit the last length holds. Characters that are none
; of these are passed over. Carry set when Shift+Break stopped it. A changed.
MELODY_END:     equ 0xC8

play_melody:
        push bc
        push de
        push hl
play_melody_next:
        ld a, (de)
        cp CR
        jr z, play_melody_done
        cp MELODY_END
        jr z, play_melody_done
        call play_note
        jr nc, play_melody_next
        call tone_off
        scf
        jr play_melody_stop
play_melody_done:
        or a
play_melody_stop:
        pop hl
        pop de
        pop bc
        ret

; Plays the note at DE and moves DE past it; carry set when Shift+Break stopped it.
play_note:
        ld a, 1                         ; the middle octave
        ld (octave_shift), a
        ld a, (de)
        cp '-'
        jr nz, play_note_high
        xor a
        jr play_note_octave
play_note_high:
        cp '+'
        jr nz, play_note_sharp
        ld a, 2
play_note_octave:
        ld (octave_shift), a
        inc de
play_note_sharp:
        ld c, 0
        ld a, (de)
        cp '#'
        jr nz, play_note_name
        inc c
        inc de
play_note_name:
        ld a, (de)
        cp CR                           ; a sign with no note after it: the end
        ret z
        cp MELODY_END
        ret z
        inc de
        ld hl, note_names
        ld b, note_names_end - note_names
play_note_find:
        cp (hl)
        jr z, play_note_found
        inc hl
        djnz play_note_find
        or a                            ; not a note: passed over
        ret
play_note_found:
        ld a, b                         ; B counts down: 8 for C ... 1 for R
        ld b, c
        ld c, a
        call note_length
        ld a, c
        cp 1
        jr z, play_note_rest
        ld hl, note_semitones           ; entry 8 - C: C is 0, B is 6
        ld a, note_names_end - note_names
        sub c
        call add_a_to_hl
        ld a, (hl)
        add a, b                        ; the sharp
        add a, a
        ld hl, low_octave_counts
        call add_a_to_hl
        ld a, (hl)
        inc hl
        ld h, (hl)
        ld l, a
        ld a, (octave_shift)
        or a
        jr z, play_note_sound
play_note_up:
        srl h
        rr l
        dec a
        jr nz, play_note_up
play_note_sound:
        ld (tone_count), hl
        call tone_on
play_note_rest:
        call hold_note
        push af
        call tone_off
        pop af
        ret c
        push de
        ld de, NOTE_GAP_LINES
        call wait_lines
        pop de
        or a
        ret

; Takes the length digit at DE, if there is one, as the current length.
note_length:
        ld a, (de)
        sub '0'
        ret c
        cp 10
        ret nc
        inc de
        ld hl, note_lengths
        call add_a_to_hl
        ld a, (hl)
        ld (note_units), a
        ret

; Waits the current length, a 1/32 note at a time; carry set when Shift+Break is held.
hold_note:
        push de
        ld a, (note_units)
        ld b, a
hold_note_unit:
        call break_pressed
        scf
        jr z, hold_note_done
        ld de, (tempo_lines)
        call wait_lines
        djnz hold_note_unit
        or a
hold_note_done:
        pop de
        ret

; In the order whose position from the end the search leaves in B.
note_names:
        db "CDEFGABR"
note_names_end:
note_semitones:
        db 0, 2, 4, 5, 7, 9, 11
; Lengths of the digits 0-9 in 1/32 notes: 1/32, 1/16, dotted 1/16, 1/8, dotted 1/8, 1/4,
; dotted 1/4, 1/2, dotted 1/2, whole.
note_lengths:
        db 1, 2, 3, 4, 6, 8, 12, 16, 24, 32
; Counts of the low octave from C to the B# that # after B asks for; each octave up halves them.
low_octave_counts:
        dw 6841, 6457, 6095, 5753, 5430, 5125, 4837, 4566, 4310, 4068, 3839, 3624, 3420
