#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: an optimised build (with
# the slow instruction-exerciser tests) and a build under AddressSanitizer and
# UndefinedBehaviorSanitizer; then runs each fuzz target for 20 seconds, so that a regression
# in a reader of outside input shows.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DPELLANVORTIX_TESTS=ON -DPELLANVORTIX_BENCHMARKS=ON
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELLANVORTIX_SANITIZE=ON \
  -DPELLANVORTIX_TESTS=ON -DPELLANVORTIX_BENCHMARKS=OFF
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --output-on-failure -j "$jobs" -LE slow

scripts/fuzz.sh 20
