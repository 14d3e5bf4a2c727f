; A program of ours for the debugger's tests, run as the monitor ROM. Each part has a label the
; tests name: a counting loop, nested calls, a routine that returns to its caller without RET,
; one that drops its caller's return address as well, a write to video RAM, an OUT, and then
; HALTs, each woken by the timer interrupt (every four scan lines) and its handler ending in
; EI and RETI.
PPI_CONTROL:    equ 0xE003
PIT_LINES:      equ 0xE005
PIT_EXPIRIES:   equ 0xE006
PIT_CONTROL:    equ 0xE007
COUNTER:        equ 0x8000      ; the loop's count
TICKS:          equ 0x8001      ; interrupts taken
STACK_TOP:      equ 0x9000

        org 0
        jp start

        ds 0x38 - $, 0x00       ; up to the interrupt handler of IM 1
interrupt:
        push af
        ld a, (TICKS)
        inc a
        ld (TICKS), a
        pop af
        ei
        reti

start:
        di
        ld sp, STACK_TOP
        im 1
        xor a
        ld (TICKS), a
        ld b, 5
count_loop:
        ld a, b
        ld (COUNTER), a
        djnz count_loop
        call outer
after_outer:
        call returns_by_jump
after_jump_return:
        call middle
after_middle:
        ld hl, 0xD000
        ld (hl), 0x41
after_video_write:
        ld a, 0x55
        out (0x80), a
        ld a, 0x8A              ; 8255: A out, B in, C upper half in, lower half out
        ld (PPI_CONTROL), a
        ld a, 0x74              ; counter 1 counts scan lines: 2, low then high byte
        ld (PIT_CONTROL), a
        ld a, 2
        ld (PIT_LINES), a
        xor a
        ld (PIT_LINES), a
        ld a, 0xB4              ; counter 2 counts counter 1's expiries: 2
        ld (PIT_CONTROL), a
        ld a, 2
        ld (PIT_EXPIRIES), a
        xor a
        ld (PIT_EXPIRIES), a
        ld a, 0x05              ; port C bit 2: the timer interrupt on
        ld (PPI_CONTROL), a
        ei
idle:
        halt
        jr idle

outer:
        push bc
        call inner
after_inner:
        pop bc
        ret
inner:
        ld c, 7
        ret

returns_by_jump:                ; back to its caller, without RET
        pop hl
        jp (hl)

middle:
        call unwind             ; comes back straight to middle's caller
        ret
unwind:
        pop hl                  ; the return address into middle, dropped
        ret
