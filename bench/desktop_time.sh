#!/usr/bin/env bash
# The desktop program under Xvfb, paused and warping, on the built-in monitor at its prompt:
#
#     bench/desktop_time.sh BUILD_DIR [SECONDS]
#
# Prints "paused_cpu PERCENT" (its share of one core while paused for SECONDS, default 10),
# "warp_cpu PERCENT" and "warp_speed TIMES" (emulated seconds per second with the warp key
# held for SECONDS; the emulated time read from state slots saved before and after, through
# pellanvortix-run --report).
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$build/bin/pellanvortix" "$build/bin/IPL.ROM" "$build/bin/FONT.ROM" "$folder/"

measure() {
  XDG_DATA_HOME="$folder/data" SDL_AUDIODRIVER=dummy "$folder/pellanvortix" >/dev/null 2>&1 &
  local pid=$!
  local hz
  hz=$(getconf CLK_TCK)
  cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
  share() { awk -v t="$1" -v hz="$hz" -v ns="$2" 'BEGIN { printf "%.2f", 100 * t / hz / (ns / 1e9) }'; }
  emulated() {  # the emulated seconds of a slot's state
    "$build/bin/pellanvortix-run" --dir "$folder" --frames 0 --load-state "$folder/data/pellanvortix/states/slot-$1.pvstate" \
      --report | awk '/^frames/ { sub(",", "", $4); print $4 }'
  }
  key() { xdotool key "$@"; sleep 0.3; }
  sleep 3
  local window
  window=$(xdotool search --onlyvisible --name '^Pellanvortix$' | head -n 1)
  xdotool windowfocus --sync "$window"

  key Pause
  local t0 n0
  t0=$(cpu_ticks); n0=$(date +%s%N)
  sleep "$seconds"
  echo "paused_cpu $(share $(($(cpu_ticks) - t0)) $(($(date +%s%N) - n0)))"
  key Pause

  key KP_1 KP_Multiply
  xdotool keydown KP_Add
  t0=$(cpu_ticks); n0=$(date +%s%N)
  sleep "$seconds"
  local t1 n1
  t1=$(cpu_ticks); n1=$(date +%s%N)
  xdotool keyup KP_Add
  key KP_2 KP_Multiply
  echo "warp_cpu $(share $((t1 - t0)) $((n1 - n0)))"
  local before after
  before=$(emulated 1)
  after=$(emulated 2)
  awk -v a="$before" -v b="$after" -v ns=$((n1 - n0)) 'BEGIN { printf "warp_speed %.1f\n", (b - a) / (ns / 1e9) }'
  kill -TERM "$pid"
  wait "$pid" || true
}

export -f measure
export folder seconds build
XVFB_SESSION_SECONDS=$((3 * seconds + 60)) "$here/../tests/platform/xvfb_session.sh" bash -c measure
