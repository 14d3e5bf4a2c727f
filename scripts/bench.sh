#!/usr/bin/env bash
# Runs every benchmark and prints one table: each figure, its target and whether it is met.
# Builds the optimised programs in build/ first (the workloads are part of the default build).
#
#     scripts/bench.sh [--short] [BUILD_DIR]
#
# --short: the desktop for 1 minute instead of 10, the page's cost for 20 s instead of 60 and
# ZEXDOC once instead of twice, for a quick look. Single-core figures run on one core chosen by BENCH_CORE (default 2). The whole run
# takes about half an hour; BENCHMARKS.md says what each figure means.
set -euo pipefail
cd "$(dirname "$0")/.."

desktop_seconds=600
page_seconds=60
zexdoc_rounds=2
if [ "${1:-}" = "--short" ]; then
  desktop_seconds=65
  page_seconds=20
  zexdoc_rounds=1
  shift
fi
build=${1:-build}
core=${BENCH_CORE:-2}
zexdoc=../shared/z80tests/zexdoc.com

if [ "$build" = build ]; then
  scripts/install-deps.sh >/dev/null
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPELLANVORTIX_TESTS=ON -DPELLANVORTIX_BENCHMARKS=ON >/dev/null
  cmake --build build -j"$(nproc)" >/dev/null
fi
bin=$build/bin
programs=$build/bench/programs
one_core=(taskset -c "$core")

rows=()
# figure, measured, target (as text), met (yes/no)
row() { rows+=("$1|$2|$3|$4"); }
at_least() { awk -v v="$1" -v t="$2" 'BEGIN { print (v >= t) ? "yes" : "no" }'; }
below() { awk -v v="$1" -v t="$2" 'BEGIN { print (v < t) ? "yes" : "no" }'; }

# --- the processor against z80ex ---------------------------------------------------------------

compare_z80ex() {
  local name=$1
  shift
  local output ratio
  output=$("${one_core[@]}" "$bin/z80-bench" "$@")
  echo "$output" | sed "s/^/  $name: /" >&2
  ratio=$(echo "$output" | awk '/^ratio:/ { print $2 }')
  row "processor, $name: x z80ex" "$ratio" ">= 3.5" "$(at_least "$ratio" 3.5)"
}

if [ -f "$zexdoc" ]; then
  compare_z80ex "whole ZEXDOC" "$zexdoc" --to-the-end --rounds "$zexdoc_rounds"
else
  row "processor, whole ZEXDOC: x z80ex" "skipped ($zexdoc missing)" ">= 3.5" "-"
fi
compare_z80ex "mixed program" "$programs/mixed.bin" --t-states 4000000000 --interrupt-every 4000 --rounds 3

# Speed over 10^6 to 10^9 instructions: flat when the slowest is within 10 % of the fastest.
growth=$("${one_core[@]}" "$bin/z80-bench" "$programs/mixed.bin" --interrupt-every 4000 --rounds 3 \
  --instructions 1000000,10000000,100000000,1000000000)
echo "$growth" | sed 's/^/  growth: /' >&2
speeds=$(echo "$growth" | awk '{ print $(NF-2) }' | paste -sd' ')
spread=$(echo "$speeds" | awk '{ lo = $1; hi = $1; for (i = 2; i <= NF; i++) { if ($i < lo) lo = $i; if ($i > hi) hi = $i }
  printf "%.1f", 100 * (hi - lo) / hi }')
row "processor MHz at 10^6 / 10^7 / 10^8 / 10^9 instructions" "$speeds (spread $spread %)" "flat (spread < 10 %)" \
  "$(below "$spread" 10)"

# --- the disassembler -----------------------------------------------------------------------------

# A trace of every instruction at the machine's top rate, some 0.9 million instructions a second
# at 3.58 MHz, should take a tenth of a core at most.
disassembly=$("${one_core[@]}" "$bin/disassembler-bench" --rounds 50)
echo "$disassembly" | sed 's/^/  disassembler: /' >&2
per_second=$(echo "$disassembly" | awk '/^per second:/ { print $3 }')
row "disassembler with symbols: million instructions per second" "$per_second" ">= 9" "$(at_least "$per_second" 9)"

# --- the whole machine, pellanvortix-run on one core ---------------------------------------------

workdir=$(mktemp -d)
trap 'rm -rf "$workdir"' EXIT
machine_dir() {  # a program folder with the workload in the monitor ROM's place (or the monitor)
  local folder=$workdir/$1
  mkdir -p "$folder"
  cp "$bin/FONT.ROM" "$folder/"
  if [ "$1" = monitor ]; then cp "$bin/IPL.ROM" "$folder/"; else cp "$programs/$1.bin" "$folder/IPL.ROM"; fi
  echo "$folder"
}
run_report() {  # folder frames [runner options...]: "seconds speed max_rss_kb"
  local out folder=$1 frames=$2
  shift 2
  out=$( { /usr/bin/time -f "rss %M" "${one_core[@]}" "$bin/pellanvortix-run" --dir "$folder" --frames "$frames" \
    --report "$@"; } 2>&1)
  echo "$out" | awk '/^frames/ { gsub(",", ""); wall = $7; speed = $10 } /^rss/ { rss = $2 }
    END { sub("x", "", speed); print wall, speed, rss }'
}
best_speed() {  # folder [runner options...]: the fastest of three runs of 10^4 frames
  local best=0 speed folder=$1
  shift
  for _ in 1 2 3; do
    speed=$(run_report "$folder" 10000 "$@" | awk '{ print $2 }')
    best=$(awk -v a="$best" -v b="$speed" 'BEGIN { print (b > a) ? b : a }')
  done
  echo "$best"
}

while read -r name target text; do
  folder=$(machine_dir "$name")
  speed=$(best_speed "$folder")
  row "runner, $text: x real time" "$speed" ">= $target" "$(at_least "$speed" "$target")"
  read -r _ _ rss_small < <(run_report "$folder" 10000)
  read -r _ _ rss_large < <(run_report "$folder" 100000)
  growth_mb=$(awk -v a="$rss_small" -v b="$rss_large" 'BEGIN { printf "%.1f", (b - a) / 1024 }')
  row "runner, $text: resident memory 10^5 minus 10^4 frames" "$growth_mb MB" "< 5 MB" "$(below "$growth_mb" 5)"
done <<'WORKLOADS'
monitor 350 (a) monitor at its prompt
screen_rewrite 250 (b) all cells and colours rewritten
tones 300 (c) tones playing
counter0_same 250 (d) counter 0 written every 20 cycles, same count
counter0_varying 250 (d) counter 0 written every 20 cycles, new count
WORKLOADS

# The runner's time for 10^3, 10^4 and 10^5 frames of the monitor, the shortest of three rounds
# that take the three in turn (one run moves by a third on a shared machine): linear when the
# time per frame of each is within 10 % of the longest run's.
folder=$workdir/monitor
sizes=(1000 10000 100000)
times=()
for _ in 1 2 3; do
  for index in 0 1 2; do
    read -r wall _ _ < <(run_report "$folder" "${sizes[index]}")
    times[index]=$(awk -v a="${times[index]:-$wall}" -v b="$wall" 'BEGIN { print (b < a) ? b : a }')
  done
done
per_frame=$(awk -v a="${times[0]}" -v b="${times[1]}" -v c="${times[2]}" \
  'BEGIN { printf "%.1f / %.1f / %.1f", 1e6 * a / 1e3, 1e6 * b / 1e4, 1e6 * c / 1e5 }')
worst=$(awk -v a="${times[0]}" -v b="${times[1]}" -v c="${times[2]}" 'BEGIN { x = c / 1e5
  d1 = (a / 1e3 - x) / x; d2 = (b / 1e4 - x) / x; if (d1 < 0) d1 = -d1; if (d2 < 0) d2 = -d2
  printf "%.1f", 100 * (d1 > d2 ? d1 : d2) }')
row "runner us per frame at 10^3 / 10^4 / 10^5 frames" "$per_frame (off by $worst %)" "linear (within 10 %)" \
  "$(below "$worst" 10)"

# --- the tape signal decoder: pellanvortix-tape info over recordings of our own ----------------

# An MZT image of records of 48 KB of random data each, and its recordings.
tape_image() {  # file count
  : >"$1"
  for _ in $(seq "$2"); do
    printf '\x01BENCH\r\r\r\r\r\r\r\r\r\r\r\r\x00\xc0\x00\x12\x00\x12' >>"$1"
    head -c 104 /dev/zero >>"$1"
    head -c 49152 /dev/urandom >>"$1"
  done
}
decode_run() {  # recording: "recording_seconds wall_seconds max_rss_kb"
  local length
  length=$("$bin/pellanvortix-tape" info "$1" | awk 'NR == 1 { print $(NF - 1) }')
  echo "$length $( { /usr/bin/time -f "%e %M" "${one_core[@]}" "$bin/pellanvortix-tape" info "$1" >/dev/null; } 2>&1)"
}
decode_speed() {  # recording: seconds of recording per second, the fastest of three runs
  local best=0 length wall
  for _ in 1 2 3; do
    read -r length wall _ < <(decode_run "$1")
    best=$(awk -v a="$best" -v l="$length" -v w="$wall" 'BEGIN { s = l / w; print (s > a) ? s : a }')
  done
  printf '%.0f' "$best"
}

tape_image "$workdir/one.mzt" 1
tape_image "$workdir/four.mzt" 4
"$bin/pellanvortix-tape" convert "$workdir/one.mzt" "$workdir/one.wav" >/dev/null
"$bin/pellanvortix-tape" convert --rate 96000 --bits 16 "$workdir/one.mzt" "$workdir/one96.wav" >/dev/null
"$bin/pellanvortix-tape" convert "$workdir/four.mzt" "$workdir/four.wav" >/dev/null
for recording in one:"48 kHz 8-bit" one96:"96 kHz 16-bit"; do
  speed=$(decode_speed "$workdir/${recording%%:*}.wav")
  row "tape decoder, ${recording#*:}: seconds of recording per second" "$speed" ">= 100" "$(at_least "$speed" 100)"
done
rm -f "$workdir/one96.wav"
read -r _ _ rss_one < <(decode_run "$workdir/one.wav")
read -r _ _ rss_four < <(decode_run "$workdir/four.wav")
tape_growth=$(awk -v a="$rss_one" -v b="$rss_four" 'BEGIN { printf "%.1f", (b - a) / 1024 }')
row "tape decoder, resident memory 46 minus 11.5 minutes of recording" "$tape_growth MB" "< 1 MB" \
  "$(below "$tape_growth" 1)"

# --- the page in headless Chromium --------------------------------------------------------------

# Beside the runner's rows (a) and (c) and the tape decoder's of this same run. The page is built
# by the default build where emscripten is installed.
site=$build/web/site
if [ -f "$site/pellanvortix.wasm" ] && page=$(python3 bench/page_cost.py --site "$site" \
    --tones "$programs/tones.bin" --recording "$workdir/one.wav" --seconds "$page_seconds" 2>/dev/null); then
  echo "$page" | sed 's/^/  page: /' >&2
  figure() { echo "$page" | awk -v name="$1" '$1 == name { print $2 }'; }
  row "page, (a) monitor at its prompt: x real time" "$(figure speed_monitor)" "-" "-"
  row "page, (c) tones playing: x real time" "$(figure speed_tones)" "-" "-"
  row "page at 60 fps, monitor at its prompt: % of one core, browser / frame work" \
    "$(figure cpu_browser) / $(figure cpu_frames)" "-" "-"
  latency=$(figure latency_ms)
  row "page, sound behind the machine (worklet + device)" "$latency ms" "<= 100 ms" "$(below "$latency" 100.5)"
  row "page size: WASM / JS / HTML and CSS" \
    "$(figure wasm_bytes) / $(figure js_bytes) / $(figure html_bytes) bytes" "-" "-"
  row "page load from localhost until the machine runs" "$(figure load_ms) ms" "-" "-"
  row "page, tape decoder, 48 kHz 8-bit: seconds of recording per second" "$(figure tape_decode)" "-" "-"
  row "page, state of the idle monitor: size; save / load, the machine's part" \
    "$(figure state_bytes) bytes; $(figure state_save_ms) / $(figure state_load_ms) ms" "-" "-"
else
  row "page in headless Chromium" "skipped (no page in $site, or no chromium)" "-" "-"
fi
# --- the tape signal in emulated time: the runner with the motor running ----------------------

speed=$(best_speed "$(machine_dir tape_read)" --load "$workdir/four.mzt")
row "runner, (e) a loader reading the tape signal, motor running: x real time" "$speed" ">= 250" \
  "$(at_least "$speed" 250)"
for kind in mzt wav; do
  speed=$(best_speed "$(machine_dir tape_write)" --save "$workdir/written.$kind")
  row "runner, (e) a saver writing the tape signal onto a .$kind tape: x real time" "$speed" ">= 250" \
    "$(at_least "$speed" 250)"
done

# --- the desktop program under Xvfb -------------------------------------------------------------

first=$((desktop_seconds > 120 ? 60 : 30))
last=$((desktop_seconds - 5))
still=$(bench/desktop_cost.sh "$build" "$bin/IPL.ROM" "$desktop_seconds" "$first" "$last" 2>/dev/null)
cpu=$(echo "$still" | awk '/^cpu/ { print $2 }')
row "desktop, monitor at its prompt: % of one core" "$cpu" "< 3" "$(below "$cpu" 3)"
rss_first=$(echo "$still" | awk "/^rss_kb_at_$first / { print \$2 }")
rss_last=$(echo "$still" | awk "/^rss_kb_at_$last / { print \$2 }")
rss_growth=$(awk -v a="$rss_first" -v b="$rss_last" 'BEGIN { printf "%.2f", (b - a) / 1024 }')
row "desktop, resident memory at $last s minus at $first s" "$rss_growth MB" "< 1 MB" \
  "$(below "$rss_growth" 1)"
changing=$(bench/desktop_cost.sh "$build" "$programs/screen_rewrite.bin" 60 2>/dev/null)
cpu=$(echo "$changing" | awk '/^cpu/ { print $2 }')
row "desktop, screen changing every frame: % of one core" "$cpu" "< 8" "$(below "$cpu" 8)"

# --- the desktop paused and warping; save states and the rewind ring ---------------------------

timed=$(bench/desktop_time.sh "$build" 10 2>/dev/null)
paused=$(echo "$timed" | awk '/^paused_cpu/ { print $2 }')
row "desktop paused: % of one core over 10 s" "$paused" "< 1" "$(below "$paused" 1)"
warp=$(echo "$timed" | awk '/^warp_speed/ { print $2 }')
warp_cpu=$(echo "$timed" | awk '/^warp_cpu/ { print $2 }')
row "desktop warping on the idle monitor: x real time" "$warp ($warp_cpu % of a core)" ">= 100" "$(at_least "$warp" 100)"
state_folder=$(machine_dir monitor)
states=$("${one_core[@]}" "$bin/state-bench" "$state_folder")
echo "$states" | sed 's/^/  state-bench: /' >&2
figure() { echo "$states" | awk -v k="$1" '$1 == k { print $2 }'; }
row "state file: size" "$(figure state_file_bytes) bytes" "-" "-"
row "state file: save / load" "$(figure save_state_ms) / $(figure load_state_ms) ms" "-" "-"
row "rewind ring: memory for $(figure rewind_ring_seconds) s of typing" "$(figure rewind_ring_mb) MB" "-" "-"
row "rewind ring: cost per frame (a frame itself)" "$(figure rewind_push_us) us ($(figure frame_us) us)" "-" "-"

# --- the table ----------------------------------------------------------------------------------

echo
echo "Machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(nproc) cores," \
  "load average $(cut -d' ' -f1-3 /proc/loadavg); one-core figures on core $core"
printf '%s\n' "${rows[@]}" | awk -F'|' '
  { figure[NR] = $1; value[NR] = $2; target[NR] = $3; met[NR] = $4; if (length($1) > w) w = length($1); if (length($2) > v) v = length($2) }
  END { printf "%-" w "s  %-" v "s  %-20s  %s\n", "figure", "measured", "target", "met"
        for (i = 1; i <= NR; i++) printf "%-" w "s  %-" v "s  %-20s  %s\n", figure[i], value[i], target[i], met[i] }'
