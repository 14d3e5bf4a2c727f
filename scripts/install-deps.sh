#!/usr/bin/env bash
# Installs the Debian packages that the build and the tests need, and nothing when all are there.
set -euo pipefail

packages=(
  g++ cmake make pkg-config  # compiler and build
  libgtest-dev               # unit tests
  libpng-dev                 # the runner's screenshots
  z80asm                     # assembling the Z80 test programs
  libz80ex-dev               # the processor benchmark's reference core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
