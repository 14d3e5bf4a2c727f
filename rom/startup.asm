; Cold start: everything the monitor relies on is set up again here, because a program may
; have overwritten all of RAM (the stack, the work areas, the interrupt jump) before jumping
; to 0000. Interrupts stay off until the interrupt jump is in place.
cold_start:
        di
        ld sp, STACK_TOP
        im 1
        out (0xE3), a                   ; video RAM and I/O back, should a program have unmapped them
        ld a, PPI_MODE
        ld (PPI_CONTROL), a
        ld a, PPI_PICTURE_ON            ; the picture shows only while port C bit 0 is set
        ld (PPI_CONTROL), a
        call silence
        ld hl, VARIABLES                ; every work variable and the tone count to 0
        ld de, VARIABLES + 1
        ld bc, tone_count + 1 - VARIABLES
        ld (hl), 0
        ldir
        ld a, 4
        call set_tempo
        ld a, 8                         ; a quarter note until a melody names its length
        ld (note_units), a
        ld a, 0xC3                      ; JP clock_interrupt
        ld (INTERRUPT_JUMP), a
        ld hl, clock_interrupt
        ld (INTERRUPT_JUMP + 1), hl
        xor a
        ld d, a
        ld e, a
        call set_time
        call clear_screen
        ld a, PPI_TIMER_IRQ_ON
        ld (PPI_CONTROL), a
        ei
        ld de, banner
        call print_message
        call newline
        jp command_loop
