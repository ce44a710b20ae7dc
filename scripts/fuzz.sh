#!/usr/bin/env bash
# Fuzzes the six readers of files that users make and exchange (levels, BMP textures,
# LWOB models, WAV sounds, demos, saved games) and the reader of the network's packets with
# libFuzzer under AddressSanitizer and UBSan, each for a bounded time, starting from seed
# files that our own generators write. Fails on any finding: a crash, a sanitizer report, a
# hang, a leak or a runaway allocation. The input behind a finding is kept in
# build-fuzz/findings/; replay it with
#   build-fuzz/bin/<reader>_fuzzer build-fuzz/findings/<file>
#
#   scripts/fuzz.sh          60 seconds per reader (what CI runs)
#   scripts/fuzz.sh 3600     an hour per reader, before a release
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
build=build-fuzz

bash scripts/install-deps.sh
# Warnings are gcc's to enforce, in the normal build: clang warns of other things, and a
# new clang-only warning must not stop the fuzzing.
cmake -S . -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DORV_FUZZ=ON \
  -DORV_WERROR=OFF
cmake --build "$build" -j "$(nproc)"

# Seeds: small files of every kind from the seed writer, and the generated models, small
# textures and small levels (the build's resource generator has just written them).
seeds=$build/seeds
rm -rf "$seeds"
"$build/bin/orvfuzzseeds" "$seeds"
cp "$build"/bin/data/*.lwo "$seeds/lwob/"
find "$build/bin/data" -name '*.bmp' -size -20k -exec cp {} "$seeds/bmp/" \;
find "$build/bin/data" -name '*.ORVLevel' -size -20k -exec cp {} "$seeds/level/" \;
mkdir -p "$seeds/demo"
cp tests/demos/*.ORVDemo "$seeds/demo/"

# The corpora grow from run to run (they stay in the build folder, never in git).
findings=$build/findings
mkdir -p "$findings"
# The fuzzers write every input to a file; keep that off the disk where there is a choice.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

failed=()
for reader in level bmp lwob wave demo save packet; do
  corpus=$build/corpus/$reader
  log=$build/fuzz-$reader.log
  mkdir -p "$corpus"
  echo "fuzz: $reader for ${seconds}s"
  status=0
  "$build/bin/${reader}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -use_value_profile=1 -print_final_stats=1 -artifact_prefix="$findings/$reader-" \
    "$corpus" "$seeds/$reader" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  if [ "$status" -ne 0 ]; then
    failed+=("$reader")
    echo "fuzz: $reader FOUND A FAULT (status $status); the end of $log:"
    tail -n 40 "$log"
  else
    echo "fuzz: $reader ok: ${runs:-?} inputs in ${seconds}s (${speed:-?}/s), corpus $(ls "$corpus" | wc -l) files"
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: findings in ${failed[*]}; inputs in $findings"
  exit 1
fi
echo "fuzz: no findings"
