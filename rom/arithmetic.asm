; HL = HL + A: the entry A bytes into the table at HL. A changed.
add_a_to_hl:
        add a, l
        ld l, a
        ret nc
        inc h
        ret
