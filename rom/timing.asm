; Waits until DE scan lines have begun. A new line raises the status bit of E008 (bit 7).
wait_lines:
        push de
        inc e
        inc d
        jr wait_lines_next
wait_lines_one:
        ld a, (SOUND_GATE)
        rlca
        jr c, wait_lines_one            ; still in this line's visible part
wait_lines_start:
        ld a, (SOUND_GATE)
        rlca
        jr nc, wait_lines_start         ; the next line has not begun
wait_lines_next:
        dec e
        jr nz, wait_lines_one
        dec d
        jr nz, wait_lines_one
        pop de
        ret
