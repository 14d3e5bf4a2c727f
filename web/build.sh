#!/usr/bin/env bash
# Builds the page with Debian's emscripten into OUT/site (OUT is the web build folder):
#
#     web/build.sh ROM_DIR OUT [CMAKE_OPTION...]
#
# ROM_DIR holds the built-in IPL.ROM and FONT.ROM (the native build's rom/ folder); the options
# go to the configuration (-DPELLANVORTIX_SANITIZE=ON: under both sanitizers). The build's
# output goes to OUT/build.log and is shown only when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."
rom_dir=$(realpath "$1")
out=$2
shift 2
mkdir -p "$out"
# emscripten's optimiser needs acorn; Debian ships it as node-acorn, outside the path of a Node
# that is not Debian's own. The list is read whole before it is searched: a search that stopped
# at the first match could end dpkg by SIGPIPE, which pipefail takes for a failure.
if command -v dpkg >/dev/null 2>&1 && files=$(dpkg -L node-acorn 2>/dev/null) &&
   acorn=$(grep -m1 '/acorn$' <<<"$files"); then
  export NODE_PATH=$(dirname "$acorn")${NODE_PATH:+:$NODE_PATH}
fi
if ! { emcmake cmake -S web -B "$out" -DCMAKE_BUILD_TYPE=Release -DPELLANVORTIX_ROM_DIR="$rom_dir" "$@" &&
       cmake --build "$out" -j "${WEB_BUILD_JOBS:-8}"; } >"$out/build.log" 2>&1; then
  cat "$out/build.log" >&2
  echo "web/build.sh: building the page failed" >&2
  exit 1
fi
