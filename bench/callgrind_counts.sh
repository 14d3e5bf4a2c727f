#!/usr/bin/env bash
# Counts the instructions the processor and the whole machine take for fixed work, under
# valgrind's callgrind: unlike times, the counts repeat from run to run on a shared machine, so
# two builds can be compared by them. Prints one line per workload: name and instruction count.
#
#     bench/callgrind_counts.sh BUILD_DIR [MONITOR_ROM]
#
# MONITOR_ROM: the IPL.ROM the monitor workload runs (default: the build's), so that two builds
# can be compared on the same monitor.
set -euo pipefail
build=${1:-build}
bin=$build/bin
monitor_rom=${2:-$bin/IPL.ROM}
programs=$build/bench/programs
zexdoc=$(dirname "$0")/../../shared/z80tests/zexdoc.com
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {  # name command...: the instructions callgrind counted
  local name=$1
  shift
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >/dev/null 2>"$work/log"
  printf '%-40s %s\n' "$name" "$(awk '/^summary:/ { print $2 }' "$work/out")"
}

[ -f "$zexdoc" ] && count "processor: ZEXDOC, 2*10^7 instructions" \
  "$bin/z80-bench" "$zexdoc" --instructions 20000000 --rounds 1
count "processor: mixed, 2*10^7 instructions" \
  "$bin/z80-bench" "$programs/mixed.bin" --instructions 20000000 --interrupt-every 4000 --rounds 1
for workload in monitor screen_rewrite tones counter0_same counter0_varying; do
  folder=$work/$workload
  mkdir -p "$folder"
  cp "$bin/FONT.ROM" "$folder/"
  if [ "$workload" = monitor ]; then cp "$monitor_rom" "$folder/IPL.ROM"; else cp "$programs/$workload.bin" "$folder/IPL.ROM"; fi
  count "runner: $workload, 600 frames" "$bin/pellanvortix-run" --dir "$folder" --frames 600
done
