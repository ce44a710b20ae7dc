#!/usr/bin/env bash
# Builds everything in build/ and runs the benchmarks, each beside the plain scan it
# replaces, printing Google Benchmark's JSON on stdout. Extra arguments go to the
# benchmark program, e.g. --benchmark_filter=GameStep.
#   scripts/bench.sh                 every benchmark, JSON
#   scripts/bench.sh --benchmark_format=console
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build -G Ninja >&2
cmake --build build -j "$(nproc)" >&2
# Resources are found by bare name in the data folder; drawing uses Mesa with no window.
cd build/bin/data
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
  ../orv_bench --benchmark_format=json "$@"
