; Calls each public entry of the monitor and leaves what it answered at RESULTS, in the
; order of the table in monitor_entries_test.cpp; the test types the keys it waits for.
; Loaded from tape at 1200 and started there; ends with a plain RET to the monitor.
RESULTS:        equ 0x3000
LINE:           equ 0x3040          ; get_line's buffer
ESCAPED:        equ 0x3060          ; get_line's buffer when Shift+Break ends it
FRAMES_PER_SECOND: equ 60

        org 0x1200
        ld hl, RESULTS
        ld de, RESULTS + 1
        ld bc, 0xFF
        ld (hl), 0
        ldir
        ld ix, RESULTS

        ld a, 0x16                  ; clear screen: the cursor home
        call 0x0012
        ld de, title                ; "ENTRIES" in row 0
        call 0x0015
        call 0x000F                 ; tab from column 7
        call 0x0FB1
        ld (ix + 0), l              ; +0: cursor address, column 10
        ld (ix + 1), h
        call 0x000C                 ; a blank: column 11
        ld a, 'A'
        call 0x0012                 ; column 12
        call 0x0009                 ; newline: row 1
        call 0x0009                 ; no newline in column 0
        call 0x0006                 ; row 2
        call 0x0FB1
        ld (ix + 2), l              ; +2: D050
        ld (ix + 3), h
        ld de, controls
        call 0x0018                 ; the symbols of 11-16 in row 2
        ld hl, 0xD050
        ld de, RESULTS + 34
        ld bc, 6
        ldir                        ; +34: what row 2 shows, C1-C6
        ld a, 0xC5                  ; home
        call 0x0DDC
        ld a, 0xC1                  ; down
        call 0x0DDC
        ld a, 0xC3                  ; right
        call 0x0DDC
        call 0x0FB1
        ld (ix + 4), l              ; +4: D029
        ld (ix + 5), h

        ld a, 0x0B
        call 0x03DA
        ld (ix + 6), a              ; +6: 'B'
        ld a, 0x3F
        call 0x03DA
        ld (ix + 7), a              ; +7: 'F'
        ld a, 'C'
        call 0x03F9
        ld (ix + 8), a              ; +8: 0C
        call carry
        ld (ix + 9), a              ; +9: carry clear
        ld a, 'G'
        call 0x03F9
        call carry
        ld (ix + 10), a             ; +10: carry set
        ld de, good_word
        call 0x0410
        ld (ix + 11), l             ; +11: 12AB
        ld (ix + 12), h
        call carry
        ld (ix + 13), a             ; +13: carry clear
        ld de, bad_word
        call 0x0410
        call carry
        ld (ix + 14), a             ; +14: carry set
        ld de, good_word + 4
        call 0x041F
        ld (ix + 15), a             ; +15: 7F

        ld a, 'A'
        call 0x0BB9
        ld (ix + 16), a             ; +16: 01
        ld a, 0xA1                  ; lower-case a
        call 0x0BB9
        ld (ix + 17), a             ; +17: 81
        ld a, 0x01
        call 0x0BCE
        ld (ix + 18), a             ; +18: 'A'
        ld a, 0xC1
        call 0x0BCE
        ld (ix + 19), a             ; +19: 11
        ld a, 0xF0                  ; no character shows it
        call 0x0BCE
        ld (ix + 20), a             ; +20: blank

        call 0x0DA6
        ld a, (0xE002)
        ld (ix + 21), a             ; +21: port C bit 7 clear, the vertical blank
        call 0x001E
        call zero
        ld (ix + 22), a             ; +22: Z clear, no Shift+Break

        xor a                       ; two seconds before noon
        ld de, 43198
        call 0x0033
        ld b, 5 * FRAMES_PER_SECOND / 2
        call frames
        call 0x003B
        ld (ix + 23), a             ; +23: afternoon
        ld (ix + 24), d             ; +24: half a second past noon, high byte first
        ld (ix + 25), e
        ld a, 1
        ld de, 1000
        call 0x0033
        ld b, 3 * FRAMES_PER_SECOND / 2
        call frames
        call 0x003B
        ld (ix + 26), a             ; +26: afternoon
        ld (ix + 27), d             ; +27: 1001, high byte first
        ld (ix + 28), e

        ld a, 7
        call 0x0041
        ld de, tune
        call 0x0030
        call carry
        ld (ix + 29), a             ; +29: carry clear, played to its end
        ld de, cut_tune
        call 0x0030
        call carry
        ld (ix + 33), a             ; +33: carry clear, a sign at the end ends it too
        call 0x003E

get_key_wait:                       ; the test holds Q
        call 0x001B
        or a
        jr z, get_key_wait
        ld (ix + 30), a             ; +30: 'Q'
get_key_release:
        call 0x001B
        or a
        jr nz, get_key_release
        call 0x09B3                 ; the test presses W
        ld (ix + 31), a             ; +31: 'W'

        ld de, LINE
        call 0x0003                 ; the test types a line
        ld de, ESCAPED
        call 0x0003                 ; the test presses Shift+Break

        call break_with_key         ; the test holds Break alone with a key
        ld (ix + 40), a             ; +40: Z clear
        call break_with_key         ; ... SHIFT alone
        ld (ix + 41), a             ; +41: Z clear
        call break_with_key         ; ... SHIFT and Break
        ld (ix + 42), a             ; +42: Z set
        ld a, 0x5A
        ld (ix + 32), a             ; +32: done
        ret

; Waits for a key other than Break (the test holds its shift keys around it), then A = 1
; when 001E answers Z while it is down, else 0; returns once it is up.
break_with_key:
        call 0x001B
        or a
        jr z, break_with_key
        cp 0x64                     ; Break itself, before or after the key
        jr z, break_with_key
        call 0x001E
        call zero
        ld c, a
break_with_key_up:
        call 0x001B
        or a
        jr z, break_with_key_done
        cp 0x64
        jr nz, break_with_key_up
break_with_key_done:
        ld a, c
        ret

; A = 1 when the carry is set, else 0.
carry:
        ld a, 0
        rla
        ret

; A = 1 when Z is set, else 0.
zero:
        ld a, 1
        ret z
        dec a
        ret

; Waits B frames.
frames:
        call 0x0DA6
        djnz frames
        ret

title:  db "ENTRIES", 0x0D
controls:
        db 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x0D
good_word:
        db "12AB7F"
bad_word:
        db "12G4"
tune:   db "C0+C0", 0x0D
cut_tune:
        db "-#C0+", 0x0D
        db "C9C9C9C9C9C9C9C9"       ; whole notes, never to be played
