; Holding interrupts off around work the clock's interrupt must not cut into, and letting them
; on again afterwards only if they were on before: a program may have turned them off itself.

; Interrupts off. A and the flags (P/V set when interrupts were on) are for interrupts_back.
interrupts_off:
        ld a, i
        di
        ret

; Interrupts on again when AF, as interrupts_off left it, says they were on.
interrupts_back:
        ret po
        ei
        ret
