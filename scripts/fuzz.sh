#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang, under AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-fuzz, and runs each for a bounded time.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target (default 60); TARGETs among tape, tape_signal, key_assign, settings,
# app_settings, state_file, machine, machine_state and the debugger's symbol readers
# z80asm_labels, sdcc_map, sdcc_noi and address_list (default all). Each target starts from its corpus in the repository,
# fuzz/corpus/<target>/; the inputs it adds go to build-fuzz/corpus/<target>/ and a finding (a
# crash, a hang, a sanitizer report, a failed check) to build-fuzz/findings/<target>/. Prints
# the executions per target and exits non-zero when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(tape tape_signal key_assign settings app_settings state_file machine
                                     machine_state z80asm_labels sdcc_map sdcc_noi address_list)
case "$seconds" in
  '' | *[!0-9]*) echo "fuzz.sh: SECONDS must be a whole number, not '$seconds'" >&2; exit 2 ;;
esac

scripts/install-deps.sh
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLANVORTIX_FUZZ=ON \
  -DPELLANVORTIX_BENCHMARKS=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target "${targets[@]/#/fuzz_}" >/dev/null

# The machine target takes a whole 64 KB memory image and its header, and a program that moves
# 64 KB blocks to the save tape thousands of times a frame legitimately takes seconds a run. A
# recording needs some 35,000 samples for a header block with short gaps at 22,050 Hz, and a
# machine's memory section some 70 KB.
max_len_of() {
  case "$1" in
    machine) echo 65636 ;;
    tape_signal) echo 65536 ;;
    machine_state) echo 131072 ;;
    *) echo 4096 ;;
  esac
}
timeout_of() { [ "$1" = machine ] && echo 60 || echo 10; }

stat_of() { sed -n "s/^stat::$1: *//p" "$2"; }

found=0
printf '%-14s %12s %10s %8s  %s\n' target executions 'exec/s' corpus result
for target in "${targets[@]}"; do
  corpus=build-fuzz/corpus/$target
  findings=build-fuzz/findings/$target
  log=build-fuzz/logs/$target.log
  mkdir -p "$corpus" "$findings" build-fuzz/logs
  status=0
  build-fuzz/bin/fuzz_"$target" -max_total_time="$seconds" -timeout="$(timeout_of "$target")" \
    -report_slow_units="$(timeout_of "$target")" -rss_limit_mb=2048 \
    -max_len="$(max_len_of "$target")" -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" fuzz/corpus/"$target" >"$log" 2>&1 &
  pid=$!
  wait "$pid" || status=$?
  # A run that crashed could not remove its scratch folder (fuzz/scratch_directory.h).
  rm -rf /dev/shm/pellanvortix-fuzz-"$pid"-* "${TMPDIR:-/tmp}"/pellanvortix-fuzz-"$pid"-*
  result=clean
  if [ "$status" -ne 0 ]; then
    result="FINDING (exit $status), see $log and $findings/"
    found=1
  fi
  printf '%-14s %12s %10s %8s  %s\n' "$target" "$(stat_of number_of_executed_units "$log")" \
    "$(stat_of average_exec_per_sec "$log")" "$(find "$corpus" fuzz/corpus/"$target" -type f | wc -l)" "$result"
  if [ "$status" -ne 0 ]; then
    grep -E -m 5 'ERROR|fuzz check failed|runtime error|Test unit written' "$log" >&2 || tail -n 20 "$log" >&2
  fi
done
exit "$found"
