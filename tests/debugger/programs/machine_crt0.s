; The start of an SDCC program of ours run as the monitor ROM: the stack below the video RAM,
; the initialised globals copied from the ROM to their RAM, main, and then HALTs at `finished`.
	.module machine_crt0
	.globl	_main
	.area	_HEADER (ABS)
	.org	0
	di
	ld	sp, #0x9000
	call	gsinit
	call	_main
finished::
	halt
	jr	finished

	; The areas in the order the linker lays them out: code and its initial values in the
	; ROM, the data in RAM.
	.area	_HOME
	.area	_CODE
	.area	_INITIALIZER
	.area	_GSINIT
	.area	_GSFINAL
	.area	_DATA
	.area	_INITIALIZED
	.area	_BSEG
	.area	_BSS
	.area	_HEAP

	.area	_GSINIT
gsinit::
	ld	bc, #l__INITIALIZER
	ld	a, b
	or	a, c
	jr	Z, gsinit_next
	ld	de, #s__INITIALIZED
	ld	hl, #s__INITIALIZER
	ldir
gsinit_next:
	.area	_GSFINAL
	ret
