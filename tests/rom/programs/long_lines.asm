; Reads three lines with get_line (0003): two after a two-character prompt, one from column 0,
; each into a buffer of its own. Loaded from tape at 1200 and started there; ends with a
; plain RET to the monitor.
BUFFERS:        equ 0x3000          ; three of BUFFER_SIZE bytes
BUFFER_SIZE:    equ 0x80

        org 0x1200
        ld hl, BUFFERS
        ld de, BUFFERS + 1
        ld bc, 3 * BUFFER_SIZE - 1
        ld (hl), 0
        ldir
        ld de, prompt
        call 0x0015
        ld de, BUFFERS
        call 0x0003
        ld de, prompt
        call 0x0015
        ld de, BUFFERS + BUFFER_SIZE
        call 0x0003
        ld de, BUFFERS + 2 * BUFFER_SIZE
        call 0x0003
        ret

prompt: db "? ", 0x0D
