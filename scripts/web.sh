#!/usr/bin/env bash
# Installs what is missing, builds the page (the machine in WebAssembly, with the built-in ROM
# images) into build/web/site/ and serves that folder on this machine only:
#
#     scripts/web.sh [--build-only] [PORT]
#
# PORT defaults to 8000; open http://localhost:PORT/ in a browser. --build-only stops after the
# build. The folder is the whole page: any static file server can serve it.
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
if [ "${1:-}" = "--build-only" ]; then
  build_only=1
  shift
fi
port=${1:-8000}
scripts/install-deps.sh page

# The ROM images come from the native build; a build folder set up before keeps its options.
mkdir -p build
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPELLANVORTIX_TESTS=OFF -DPELLANVORTIX_BENCHMARKS=OFF \
    >build/configure.log 2>&1 || { cat build/configure.log >&2; exit 1; }
fi
cmake --build build -j "$(nproc)" --target builtin_rom_images >build/rom.log 2>&1 || { cat build/rom.log >&2; exit 1; }
echo "Building the page..."
web/build.sh build/rom build/web
echo "The page is in build/web/site/."
[ "$build_only" = 1 ] && exit 0
echo "Serving it at http://localhost:$port/ (Ctrl-C ends)."
exec python3 -m http.server --bind 127.0.0.1 --directory build/web/site "$port"
