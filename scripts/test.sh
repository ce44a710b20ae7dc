#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh             the normal build in build/
#   scripts/test.sh --sanitize  the same build and every test under AddressSanitizer and
#                               UndefinedBehaviorSanitizer, in build-asan/
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=build
# Warnings fail the build here and in CI; a packager's build with the defaults only shows them.
cmake_args=(-DORV_WERROR=ON)
if [ "${1:-}" = "--sanitize" ]; then
  build=build-asan
  cmake_args+=(-DORV_SANITIZE=ON -DORV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  # Mesa and fontconfig keep allocations until exit that LeakSanitizer would report; the
  # file readers are checked for leaks by the fuzzers instead.
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi

jobs=$(nproc)
cmake -S . -B "$build" -G Ninja "${cmake_args[@]}"
cmake --build "$build" -j "$jobs"
# The end-to-end tests each run real programs on an X server of their own; a few at a
# time keeps their waits far from their timeouts on a loaded machine.
e2e_jobs=$(( jobs < 4 ? jobs : 4 ))
ctest --test-dir "$build" --output-on-failure -j "$jobs" -LE e2e
ctest --test-dir "$build" --output-on-failure -j "$e2e_jobs" -L e2e
