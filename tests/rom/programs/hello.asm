; The program of the save and load story, as the test types it in with M: prints its
; message and returns to the monitor with a plain RET. Assembled at 1200.
        org 0x1200
        ld de, message
        call 0x0015
        call 0x0006
        ret
message:
        db "HI THERE", 0x0D
