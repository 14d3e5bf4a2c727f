; The monitor's messages, each ended by 0D.
banner:
        db "** PELLANVORTIX MONITOR **", CR
message_loading:
        db "LOADING ", CR
message_writing:
        db "WRITING ", CR
message_name:
        db "NAME? ", CR
message_ok:
        db "OK", CR
message_read_error:
        db "READ ERROR: NO TAPE OR NO SUCH FILE", CR
message_cut_short:
        db "READ ERROR: THE FILE IS CUT SHORT", CR
message_write_error:
        db "WRITE ERROR: NO SAVE TAPE?", CR
message_verify_error:
        db "VERIFY ERROR: MEMORY DIFFERS", CR
message_nothing_to_verify:
        db "VERIFY ERROR: NOTHING SAVED OR LOADED", CR
message_break:
        db "BREAK", CR
message_bad_address:
        db "FOUR HEX DIGITS, PLEASE", CR
message_bad_range:
        db "THE END IS BEFORE THE START", CR
message_too_long:
        db "TOO LONG: AT MOST FFFF BYTES", CR
message_unknown_command:
        db "UNKNOWN COMMAND", CR
message_click_on:
        db "KEY CLICK ON", CR
message_click_off:
        db "KEY CLICK OFF", CR
