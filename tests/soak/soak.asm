; The soak run's machine program, run as IPL.ROM with one tape file inserted as both the read
; tape and the save tape. Each pass k (from 1 on) saves record k, loads back record k - 1 (the
; one before: a tape rewinds itself after its last block, so the newest record is never read
; while it is the last), checks it byte for byte against what pass k - 1 wrote, has the recorder
; verify it, then plays a plain tone and rewrites counter 0 every 28 cycles or so for a while.
; Odd passes go through the monitor's tape routines, even ones through ED F4.
;
; Record j: header attribute 01, name "SOAK" padded with 0D, size 64 + (j mod 64) x 61, load
; address 2000, execution address j, the rest zero; data byte i is
; ((i AND FF) XOR (j AND FF)) + (i >> 8) + (j >> 8), modulo 256. Record 0 is on the tape before
; the run. The counts at 1110 (16 bits each, little-endian): passes begun, saves that
; succeeded, saves that failed, loads that failed, loads whose data or header was wrong,
; recorder verifies that failed, loads checked good.

HEADER_AREA:    equ 0x10F0
HEADER_SIZE:    equ 0x1102
HEADER_LOAD:    equ 0x1104
HEADER_EXEC:    equ 0x1106
MONITOR_PART:   equ 32
BLOCK:          equ 0x2000
LARGEST_BLOCK:  equ 64 + 63 * 61

WRITE_HEADER:   equ 0x0436
WRITE_DATA:     equ 0x0475
READ_HEADER:    equ 0x04D8
READ_DATA:      equ 0x04F8
VERIFY:         equ 0x0588

COUNTS:         equ 0x1110
passes:         equ COUNTS
saved:          equ COUNTS + 2
save_failed:    equ COUNTS + 4
load_failed:    equ COUNTS + 6
wrong_data:     equ COUNTS + 8
verify_failed:  equ COUNTS + 10
checked_good:   equ COUNTS + 12
pass:           equ COUNTS + 16     ; k
record:         equ COUNTS + 18     ; the record a routine works on

TIMER_COUNTER0: equ 0xE004
TIMER_CONTROL:  equ 0xE007
SOUND_GATE:     equ 0xE008

        org 0
        di
        ld sp, HEADER_AREA
        ld hl, COUNTS
        ld de, COUNTS + 1
        ld bc, 31
        ld (hl), 0
        ldir
        ld hl, 1
        ld (pass), hl

next_pass:
        ld hl, passes
        call count
        ld hl, (pass)
        ld (record), hl
        call make_header
        ld bc, (HEADER_SIZE)
        ld hl, BLOCK
        call fill
        call save
        ld hl, saved
        jr nc, save_counted
        ld hl, save_failed
save_counted:
        call count

        ; What a load that delivers nothing would leave: not the pattern.
        ld hl, BLOCK
        ld de, BLOCK + 1
        ld bc, LARGEST_BLOCK - 1
        ld (hl), 0xE5
        ldir
        ld hl, (pass)
        dec hl
        ld (record), hl
        call load
        ld hl, load_failed
        jr c, checked
        call check
        ld hl, wrong_data
        jr nz, checked
        call recorder_verify
        ld hl, verify_failed
        jr c, checked
        ld hl, checked_good
checked:
        call count

        call play
        ld hl, (pass)
        inc hl
        ld (pass), hl
        jp next_pass

; Adds 1 to the 16-bit count at HL.
count:  inc (hl)
        ret nz
        inc hl
        inc (hl)
        ret

; Odd passes: A = 0 (the monitor's routines); even ones: A = 1 (ED F4).
path:   ld a, (pass)
        cpl
        and 1
        ret

; The header of record (record) into the monitor's header area.
make_header:
        ld hl, HEADER_AREA
        ld de, HEADER_AREA + 1
        ld bc, MONITOR_PART - 1
        ld (hl), 0
        ldir
        ld hl, name
        ld de, HEADER_AREA
        ld bc, name_end - name
        ldir
        ld hl, (record)
        ld (HEADER_EXEC), hl
        ld hl, BLOCK
        ld (HEADER_LOAD), hl
        call block_size
        ld (HEADER_SIZE), hl
        ret

; HL := 64 + ((record) mod 64) x 61.
block_size:
        ld a, (record)
        and 63
        ld e, a
        ld d, 0
        ld hl, 64
        ld b, 61
block_size_add:
        add hl, de
        djnz block_size_add
        ret

; The data byte i of record (record), i in DE; A := the byte. BC is kept.
pattern:
        push bc
        ld bc, (record)
        ld a, e
        xor c
        add a, d
        add a, b
        pop bc
        ret

; BC bytes of the pattern from HL on.
fill:   ld de, 0
fill_next:
        ld a, b
        or c
        ret z
        call pattern
        ld (hl), a
        inc hl
        inc de
        dec bc
        jr fill_next

; Z set when the header area and the block hold record (record).
check:  call block_size
        ld de, (HEADER_SIZE)
        or a
        sbc hl, de
        ret nz
        ld hl, (record)
        ld de, (HEADER_EXEC)
        or a
        sbc hl, de
        ret nz
        ld bc, (HEADER_SIZE)
        ld hl, BLOCK
        ld de, 0
check_next:
        ld a, b
        or c
        ret z
        call pattern
        cp (hl)
        ret nz
        inc hl
        inc de
        dec bc
        jr check_next

; Header and data to the save tape; carry set when either fails.
save:   call path
        or a
        jr nz, save_direct
        call WRITE_HEADER
        ret c
        jp WRITE_DATA
save_direct:
        call direct_write_header
        ret c
        jp direct_write_data

; Header and data from the read tape; carry set when either fails.
load:   call path
        or a
        jr nz, load_direct
        call READ_HEADER
        ret c
        jp READ_DATA
load_direct:
        call direct_read_header
        ret c
        jp direct_read_data

; The recorder's own comparison of the block with what it read; carry set when it differs.
recorder_verify:
        call path
        or a
        jp z, VERIFY
        ld bc, (HEADER_SIZE)
        ld hl, (HEADER_LOAD)
        db 0xED, 0xF4, 9
direct_write_header:
        ld bc, MONITOR_PART
        ld hl, HEADER_AREA
        db 0xED, 0xF4, 3
direct_write_data:
        ld bc, (HEADER_SIZE)
        ld hl, (HEADER_LOAD)
        db 0xED, 0xF4, 4
direct_read_header:
        ld bc, MONITOR_PART
        ld hl, HEADER_AREA
        db 0xED, 0xF4, 1
direct_read_data:
        ld bc, (HEADER_SIZE)
        ld hl, (HEADER_LOAD)
        db 0xED, 0xF4, 2

; A tone of a count that changes with every pass for about 0.3 s, then counter 0 rewritten
; between two counts about every 28 cycles for about 0.1 s, then silence.
play:   ld a, 0x36                      ; counter 0, both bytes, square wave
        ld (TIMER_CONTROL), a
        ld a, (pass)
        ld l, a
        ld h, 0
        add hl, hl
        add hl, hl
        inc h                           ; 0100 + 4 x (pass AND FF)
        ld a, l
        ld (TIMER_COUNTER0), a
        ld a, h
        ld (TIMER_COUNTER0), a
        ld a, 1
        ld (SOUND_GATE), a
        ld bc, 41000                    ; 26 cycles each
play_tone:
        dec bc
        ld a, b
        or c
        jr nz, play_tone
        ld hl, TIMER_COUNTER0
        ld de, 0x0180
        ld bc, 6500                     ; 55 cycles each, two writes
play_toggle:
        ld (hl), e
        ld (hl), d
        ld a, e
        xor 0x80
        ld e, a
        dec bc
        ld a, b
        or c
        jr nz, play_toggle
        xor a
        ld (SOUND_GATE), a
        ret

name:   db 0x01
        db "SOAK"
        ds 13, 0x0D
name_end:

        ; Up to the tape routines' addresses and past them, HALTs: the assembly fails if the
        ; program ever grows into them.
        ds WRITE_HEADER - $, 0x76
        ds 0x0600 - $, 0x76
