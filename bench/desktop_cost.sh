#!/usr/bin/env bash
# The desktop program's cost under Xvfb at 60 frames per second: its share of one core over a
# measured stretch, and its resident memory at given times. SDL plays to its dummy driver.
#
#     bench/desktop_cost.sh BUILD_DIR IPL_ROM SECONDS [RSS_AT_SECONDS...]
#
# Prints "cpu PERCENT" for the stretch from 5 s after the start to SECONDS (past start-up), then
# "rss_kb_at_T KB" for each time asked for (each before SECONDS).
set -euo pipefail
build=$(cd "$1" && pwd)
ipl=$2
seconds=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$build/bin/pellanvortix" "$build/bin/FONT.ROM" "$folder/"
cp "$ipl" "$folder/IPL.ROM"

measure() {
  SDL_AUDIODRIVER=dummy "$folder/pellanvortix" >/dev/null 2>&1 &
  local pid=$!
  local ticks_per_second start_ticks end_ticks elapsed=0
  ticks_per_second=$(getconf CLK_TCK)
  cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
  sleep 5
  start_ticks=$(cpu_ticks)
  local start_ns end_ns
  start_ns=$(date +%s%N)
  elapsed=5
  for at in "$@"; do
    sleep $((at - elapsed))
    elapsed=$at
    echo "rss_kb_at_$at $(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")"
  done
  sleep $((seconds - elapsed))
  end_ticks=$(cpu_ticks)
  end_ns=$(date +%s%N)
  kill -TERM "$pid"
  wait "$pid" || true
  awk -v t=$((end_ticks - start_ticks)) -v hz="$ticks_per_second" -v ns=$((end_ns - start_ns)) \
    'BEGIN { printf "cpu %.2f\n", 100 * t / hz / (ns / 1e9) }'
}

export -f measure
export folder seconds
XVFB_SESSION_SECONDS=$((seconds + 60)) "$here/../tests/platform/xvfb_session.sh" bash -c 'measure "$@"' measure "$@"
