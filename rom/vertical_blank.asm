; 0DA6: wait for the start of the vertical blank (port C bit 7 falls). All registers kept.
wait_vertical_blank:
        push af
wait_vertical_blank_display:
        ld a, (PPI_C)
        rlca
        jr nc, wait_vertical_blank_display      ; in the blank now: wait for the next frame
wait_vertical_blank_start:
        ld a, (PPI_C)
        rlca
        jr c, wait_vertical_blank_start
        pop af
        ret
