; The public entry table: programs for the machine call these addresses, so each stays a
; three-byte JP at its place. The labels name the entries in the label file, for the debugger.
entry_cold_start:
        jp cold_start           ; 0000
entry_get_line:
        jp get_line             ; 0003
entry_newline:
        jp newline              ; 0006
entry_newline_if_needed:
        jp newline_if_needed    ; 0009
entry_print_space:
        jp print_space          ; 000C
entry_print_tab:
        jp print_tab            ; 000F
entry_print_char:
        jp print_char           ; 0012
entry_print_message:
        jp print_message        ; 0015
entry_print_message_raw:
        jp print_message_raw    ; 0018
entry_get_key:
        jp get_key              ; 001B
entry_break_pressed:
        jp break_pressed        ; 001E
entry_write_header:
        jp write_header         ; 0021
entry_write_data:
        jp write_data           ; 0024
entry_read_header:
        jp read_header          ; 0027
entry_read_data:
        jp read_data            ; 002A
entry_verify:
        jp verify               ; 002D
entry_play_melody:
        jp play_melody          ; 0030
entry_set_time:
        jp set_time             ; 0033
        place 0x0038
entry_interrupt:
        jp INTERRUPT_JUMP       ; 0038: RST 38H, the mode-1 interrupt
entry_read_time:
        jp read_time            ; 003B
entry_bell:
        jp bell                 ; 003E
entry_set_tempo:
        jp set_tempo            ; 0041
entry_tone_on:
        jp tone_on              ; 0044
entry_tone_off:
        jp tone_off             ; 0047
