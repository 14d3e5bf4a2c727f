#!/usr/bin/env bash
# Measures the desktop program's processor use at 60 frames per second under Xvfb: once with a
# still screen (a monitor that draws once and halts), once with a screen that changes every
# frame. Prints user, system and wall seconds and the share of one core, and leaves a
# screenshot of each run (with the status line's meters) in the output folder.
#
#     tests/desktop/measure_cpu.sh BUILD_DIR [SECONDS] [OUTPUT_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-30}
output=$(mkdir -p "${3:-.}" && cd "${3:-.}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)

run_case() {
  local name=$1 monitor=$2
  local folder
  folder=$(mktemp -d)
  cp "$build/bin/pellanvortix" "$build/bin/FONT.ROM" "$folder/"
  cp "$monitor" "$folder/IPL.ROM"
  (sleep $((seconds - 5)) &&
   import -window "$(xdotool search --onlyvisible --name '^Pellanvortix$' | head -n 1)" "$output/$name.png") &
  local shot=$!
  local TIMEFORMAT="%U %S %R"
  { time SDL_AUDIODRIVER=dummy timeout -s TERM "$seconds" "$folder/pellanvortix" >/dev/null 2>&1; } \
    2>"$folder/times" || true
  wait "$shot" || true
  read -r user system wall < <(tail -n 1 "$folder/times")
  awk -v n="$name" -v u="$user" -v s="$system" -v w="$wall" \
    'BEGIN { printf "%-9s user %6.2f s  system %6.2f s  wall %6.2f s  cpu %5.1f %% of one core\n", n, u, s, w, 100 * (u + s) / w }'
  rm -rf "$folder"
}

export -f run_case
export build seconds output
"$here/xvfb_session.sh" bash -c "
  run_case still '$build/tests/host/programs/screen.bin'
  run_case changing '$build/tests/desktop/programs/flicker.bin'
"
