#!/usr/bin/env bash
# Builds the emulator's Debian package with CPack: the programs built in a build directory of
# their own (optimised, no tests), packed with all that `cmake --install` installs under /usr,
# the package's dependencies found by dpkg-shlibdeps from the libraries the programs link.
#
#     scripts/package.sh [BUILD_DIR]     (default: build-package; the .deb is left there)
#
# Prints the package's path on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}
scripts/install-deps.sh program
for tool in dpkg-shlibdeps:dpkg-dev file:file; do
  if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
    echo "package.sh: ${tool%%:*} is missing; install it with: apt-get install ${tool#*:}" >&2
    exit 1
  fi
done

jobs=$(nproc)
[ "$jobs" -gt 8 ] && jobs=8
mkdir -p "$build"
log=$build/package.log
if ! { cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPELLANVORTIX_TESTS=OFF -DPELLANVORTIX_BENCHMARKS=OFF &&
       cmake --build "$build" -j "$jobs" --target programs &&
       (cd "$build" && cpack -G DEB); } >"$log" 2>&1; then
  tail -n 30 "$log" >&2
  echo "package.sh: building the package failed; the whole output is in $log." >&2
  exit 1
fi
ls -t "$build"/pellanvortix_*.deb | head -n 1
