#!/usr/bin/env bash
# The soak run: pellanvortix-run built under AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-soak/) runs the program tests/soak/soak.asm for 30 emulated minutes, one tape file being
# both its read tape and its save tape. The program saves a record, loads back the one before,
# checks and verifies it and plays sound, over and over, counting what succeeded and failed.
#
#     scripts/soak.sh [MINUTES]     # emulated minutes, default 30
#
# Passes when there is no sanitizer report and no message from the recorder, the resident
# memory sampled during the run stays flat once warmed up, every save, load and verify
# succeeded, and the tape holds exactly the records the program wrote, byte for byte, as this
# script builds them itself. Prints the figures; exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-30}
case "$minutes" in
  '' | *[!0-9]* | 0) echo "soak.sh: MINUTES must be a whole number above 0, not '$minutes'" >&2; exit 2 ;;
esac
# Resident memory may grow by this much over the last three quarters of the run (the first is
# warm-up: AddressSanitizer's quarantine of freed memory filling up).
allowed_growth_kb=${SOAK_ALLOWED_GROWTH_KB:-5120}

scripts/install-deps.sh
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
cmake -S . -B build-soak -DPELLANVORTIX_SANITIZE=ON -DPELLANVORTIX_BENCHMARKS=OFF >/dev/null
cmake --build build-soak -j "$jobs" --target pellanvortix-run builtin_rom_images >/dev/null

run=build-soak/run
rm -rf "$run"
mkdir -p "$run"
z80asm -o "$run/IPL.ROM" tests/soak/soak.asm
cp build-soak/rom/FONT.ROM "$run/FONT.ROM"  # the built-in one, as built

# Record j of the soak program (tests/soak/soak.asm says how it is made); with a count, the
# whole tape of records 0 to count - 1.
records() {
  perl -e '
    binmode STDOUT;
    for my $j (0 .. $ARGV[0] - 1) {
      my $length = 64 + ($j % 64) * 61;
      print pack("C a17 v v v", 1, "SOAK" . ("\x0D" x 13), $length, 0x2000, $j), "\0" x 104;
      print pack("C*", map { ((($_ & 0xFF) ^ ($j & 0xFF)) + ($_ >> 8) + ($j >> 8)) & 0xFF } 0 .. $length - 1);
    }' "$1"
}
records 1 >"$run/tape.mzt"

# 262 lines of 228 cycles at 3,579,545 Hz make a frame.
frames=$(((minutes * 60 * 3579545 + 59735) / 59736))
# Small, so that the memory freed and held back by AddressSanitizer levels off early in the run.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=4"
echo "soak: $minutes emulated minutes ($frames frames) under AddressSanitizer and UndefinedBehaviorSanitizer"
started=$(date +%s)
build-soak/bin/pellanvortix-run --dir "$run" --frames "$frames" --load "$run/tape.mzt" --save "$run/tape.mzt" \
  --dump 1110:E --report >"$run/stdout.txt" 2>"$run/stderr.txt" &
runner=$!
: >"$run/memory.txt"
while kill -0 "$runner" 2>/dev/null; do
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$runner/status" 2>/dev/null || true)
  [ -n "$rss" ] && echo "$(($(date +%s) - started)) $rss" >>"$run/memory.txt"
  sleep 2
done
status=0
wait "$runner" || status=$?
seconds=$(($(date +%s) - started))

failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

[ "$status" -eq 0 ] || fail "pellanvortix-run ended with exit code $status"
if [ -s "$run/stderr.txt" ]; then
  fail "pellanvortix-run said something on standard error (a sanitizer report, a message box):"
  head -n 20 "$run/stderr.txt"
fi

# The counts: passes, saved, save failed, load failed, wrong data, verify failed, checked good.
read -r -a bytes <<<"$(head -n 1 "$run/stdout.txt")"
count() { echo $((16#${bytes[$((2 * $1 + 1))]:-0} * 256 + 16#${bytes[$((2 * $1))]:-0})); }
passes=$(count 0) saved=$(count 1) save_failed=$(count 2) load_failed=$(count 3)
wrong_data=$(count 4) verify_failed=$(count 5) checked_good=$(count 6)
echo "passes $passes: saved $saved, save failed $save_failed; loads checked good $checked_good," \
  "load failed $load_failed, wrong data $wrong_data, verify failed $verify_failed"
[ "$passes" -gt 0 ] || fail "the program did not run"
[ $((save_failed + load_failed + wrong_data + verify_failed)) -eq 0 ] || fail "a save, load or verify failed"
# The pass the run ended in may not have reached its load.
[ "$checked_good" -ge $((passes - 1)) ] || fail "fewer loads checked than passes"

# The tape: record 0 and every record saved, whole; the run may have ended between a save and
# its count.
tape_size=$(stat -c %s "$run/tape.mzt")
matched=
for written in "$saved" $((saved + 1)); do
  if cmp -s "$run/tape.mzt" <(records $((written + 1))); then matched=$written; fi
done
if [ -n "$matched" ]; then
  echo "tape: $tape_size bytes, record 0 and the $matched records saved, byte for byte as written"
else
  fail "the tape ($tape_size bytes) is not record 0 followed by the $saved records saved"
fi

# Memory: the samples after the first quarter of the run, against the first of them.
read -r first_kb last_kb peak_kb samples < <(awk -v skip="$((seconds / 4))" '
  $1 >= skip { if (!n++) first = $2; last = $2; if ($2 > peak) peak = $2 }
  END { print first + 0, last + 0, peak + 0, n + 0 }' "$run/memory.txt")
echo "resident memory: $first_kb kB after the first quarter, $last_kb kB at the end, peak $peak_kb kB" \
  "($samples samples, $run/memory.txt)"
[ "$samples" -ge 2 ] || fail "too few memory samples"
[ $((peak_kb - first_kb)) -le "$allowed_growth_kb" ] || fail "memory grew by $((peak_kb - first_kb)) kB"

sed -n 's/^frames/report: frames/p' "$run/stdout.txt"
echo "wall time: $seconds s"
if [ "$failed" -ne 0 ]; then
  echo "soak: FAILED (files in $run)"
  exit 1
fi
echo "soak: passed"
