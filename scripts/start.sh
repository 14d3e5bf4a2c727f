#!/usr/bin/env bash
# Installs what is missing, builds the emulator (the desktop program, the runner and the
# built-in ROM images; no tests) and starts it with its built-in defaults.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh program

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPELLANVORTIX_TESTS=OFF -DPELLANVORTIX_BENCHMARKS=OFF &&
    cmake --build build -j "$(nproc)" --target programs
}
mkdir -p build
log=build/build.log
# One line that counts up on a terminal; the build's own output goes to the log.
terminal=0
[ -t 1 ] && terminal=1
if ! build 2>&1 | tee "$log" | awk -v terminal="$terminal" '
    BEGIN { printf "Building pellanvortix..."; fflush() }
    terminal && match($0, /^\[ *[0-9]+%\]/) { printf "\rBuilding pellanvortix: %s", substr($0, 2, RLENGTH - 2); fflush() }
    END { print "" }'; then
  tail -n 30 "$log" >&2
  echo "The build failed; its whole output is in $log." >&2
  exit 1
fi
exec build/bin/pellanvortix "$@"
