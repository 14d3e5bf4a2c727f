; The five tape routines. The emulator takes them over while the ROM is mapped; run for real
; they answer what a machine without a data recorder must: failure, A = 1 and carry set.
; Each sits at its fixed address (monitor.asm places them).
tape_failure:   macro
        ld a, 1
        scf
        ret
        endm
