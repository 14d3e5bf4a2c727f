; The public entry table: programs for the machine call these addresses, so each stays a
; three-byte JP at its place.
        jp cold_start           ; 0000
        jp get_line             ; 0003
        jp newline              ; 0006
        jp newline_if_needed    ; 0009
        jp print_space          ; 000C
        jp print_tab            ; 000F
        jp print_char           ; 0012
        jp print_message        ; 0015
        jp print_message_raw    ; 0018
        jp get_key              ; 001B
        jp break_pressed        ; 001E
        jp write_header         ; 0021
        jp write_data           ; 0024
        jp read_header          ; 0027
        jp read_data            ; 002A
        jp verify               ; 002D
        jp play_melody          ; 0030
        jp set_time             ; 0033
        place 0x0038
        jp INTERRUPT_JUMP       ; 0038: RST 38H, the mode-1 interrupt
        jp read_time            ; 003B
        jp bell                 ; 003E
        jp set_tempo            ; 0041
        jp tone_on              ; 0044
        jp tone_off             ; 0047
