#!/bin/sh
# Runs an instruction exerciser through z80-cpm and checks its report: every group OK except the
# groups named after the file (each of those must fail), and "Tests complete" at the end.
# Exits 77, which CTest reports as skipped, when the exerciser is not there.
# usage: run_zex.sh Z80_CPM FILE.COM [EXPECTED_FAILING_GROUP...]
set -u
cpm=$1
com=$2
shift 2
if [ ! -f "$com" ]; then
    echo "skipped: $com is not there"
    exit 77
fi
output=$("$cpm" "$com" | tr -d '\r') || { echo "z80-cpm failed"; exit 1; }
printf '%s\n' "$output"

groups=67
ok=$(printf '%s\n' "$output" | grep -c '  OK$')
failed=$(printf '%s\n' "$output" | grep '  ERROR' | sed 's/\.*  ERROR.*$//' | sort)
expected=$(for group in "$@"; do printf '%s\n' "$group"; done | sort)
status=0
if [ "$failed" != "$expected" ]; then
    echo "FAIL: failing groups differ from the expected ones"
    echo "expected: $expected"
    echo "found:    $failed"
    status=1
fi
if [ "$ok" -ne $((groups - $#)) ]; then
    echo "FAIL: $ok groups OK, expected $((groups - $#))"
    status=1
fi
if ! printf '%s\n' "$output" | grep -q 'Tests complete'; then
    echo "FAIL: no 'Tests complete'"
    status=1
fi
exit $status
