#!/usr/bin/env bash
# Installs the Debian packages that are missing, and nothing when all are there.
#
#     scripts/install-deps.sh [program|page|all]
#
# program: what building and running the emulator needs; page: that and what building the page
# needs (scripts/web.sh); all (the default): those and what the tests, the benchmarks and the
# fuzz targets need.
set -euo pipefail

program_packages=(
  g++ cmake make pkg-config  # compiler and build
  z80asm                     # assembling the built-in monitor (and the Z80 test programs)
  libpng-dev                 # the runner's screenshots
  libgtk-3-dev               # the desktop program's windows
  libsdl2-dev libasound2-dev # its sound
)
# The page: the machine compiled to WebAssembly, with acorn for emscripten's optimiser. Its tests
# build it, so these belong to the tests too.
page_packages=(emscripten node-acorn)
test_packages=(
  libgtest-dev               # unit tests
  xvfb xdotool imagemagick dbus  # testing the desktop program on a virtual display
  openbox wmctrl             # its fullscreen and maximize, under a small window manager
  xclip                      # its paste, from a clipboard set by the test
  libz80ex-dev time          # the benchmarks: the processor's reference core, peak memory;
                             # the debugger's tests: its disassembler as an oracle
  sdcc                       # the debugger's tests: SDCC's map and NoICE files from a real build
  clang libclang-rt-14-dev   # the fuzz targets: clang 14 and its libFuzzer runtime
  desktop-file-utils appstream libgtk-3-bin man-db  # the installation's tests: validators,
                             # gtk-launch, rendering the manual pages
  dpkg-dev file              # the Debian package (scripts/package.sh): its dependencies found
  "${page_packages[@]}"
  chromium chromium-driver   # the page's tests, in headless Chromium over WebDriver,
  python3                    # driven by a script of Python's standard library alone;
  chromium-sandbox           # its sandbox for a user where user namespaces are not to be had
)

case "${1:-all}" in
  program) packages=("${program_packages[@]}") ;;
  page) packages=("${program_packages[@]}" "${page_packages[@]}") ;;
  all) packages=("${program_packages[@]}" "${test_packages[@]}") ;;
  *) echo "install-deps.sh: say program, page or all, not '$1'" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root with:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi

echo "Installing ${#missing[@]} Debian packages and what they need (a minute or a few): ${missing[*]}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { "${sudo[@]}" apt-get update -qq &&
       "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
     >"$log" 2>&1; then
  cat "$log" >&2
  echo "Installing the packages failed." >&2
  exit 1
fi
